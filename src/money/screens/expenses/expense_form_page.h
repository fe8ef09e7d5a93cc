#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "money/expenses/expense_form_state.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QCompleter;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace zamo {

class FlowRow;
class HomeContext;
class IconButton;
class SegmentedControl;
class ThemeLabel;

// One bought item's card: name, the quantity stepper, the price of one, and what they make.
class ExpenseLineCard : public QWidget {
    Q_OBJECT
public:
    explicit ExpenseLineCard(const ExpenseLine& line, QWidget* parent = nullptr);
    int lineId() const { return id_; }
    QLineEdit* nameField() const { return name_; }
    QLineEdit* quantityField() const { return quantity_; }
    QLineEdit* priceField() const { return price_; }
    // Writes the line's texts where they differ from what is shown, and its captions.
    void show(const ExpenseLine& line, const QList<QJsonObject>& suggestions);

Q_SIGNALS:
    void edited();  // a name, quantity or price was typed
    void removeRequested();
    void stepRequested(int delta);
    void suggestionChosen(const QString& name);

private:
    int id_;
    QLineEdit* name_;
    QLineEdit* quantity_;
    QLineEdit* price_;
    QLabel* caption_;
    QLabel* total_;
    QCompleter* completer_;
    QStringList offered_;
};

// Money going out, recorded, changed or copied: the owner's full form or the till's "Cash
// taken from the till". It closes through its opener with `done` after a save or removal.
class ExpenseFormPage : public QWidget {
    Q_OBJECT
public:
    explicit ExpenseFormPage(ExpenseFormSetup setup, QWidget* parent = nullptr);
    ~ExpenseFormPage() override;

    const ExpenseFormState& state() const { return state_; }
    // The title bar's "Buy the same again" and "Remove", present when editing.
    QList<QWidget*> barActions() const;
    QByteArray idempotencyKey() const { return key_; }

    QCoro::Task<> saveExpense();
    QCoro::Task<> deleteExpense();
    QCoro::Task<> pickExpenseDate();
    // The form's data came; for tests that hand it over without a server.
    void takeFormData(const QJsonValue& employees, const QJsonValue& suggest);

Q_SIGNALS:
    void done();                             // saved or removed: the opener gets true
    void copyRequested(QJsonObject source);  // "Buy the same again"
    void dataLoaded();

private:
    QCoro::Task<> loadExpenseFormData();
    void build();
    QWidget* buildDetails();
    void render();
    void renderLines();
    void renderPeople();
    void renderBoughtBefore();
    ExpenseLine* lineById(int id);
    void addLine(const std::optional<QJsonObject>& suggestion);

    ExpenseFormState state_;
    QByteArray key_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    QList<QAbstractButton*> tiles_;
    QWidget* whoBox_ = nullptr;
    FlowRow* whoRow_ = nullptr;
    QList<qint64> shownPeople_;
    ThemeLabel* modeLabel_ = nullptr;
    SegmentedControl* modes_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QWidget* linesBox_ = nullptr;
    QVBoxLayout* linesColumn_ = nullptr;
    QList<ExpenseLineCard*> cards_;
    QPushButton* addLine_ = nullptr;
    QWidget* boughtBox_ = nullptr;
    FlowRow* boughtRow_ = nullptr;
    QStringList shownBought_;
    QPushButton* dateRow_ = nullptr;
    QList<QAbstractButton*> paidChips_;
    QLabel* drawerNote_ = nullptr;
    QLabel* vendorCaption_ = nullptr;
    QLineEdit* vendor_ = nullptr;
    QCompleter* vendorCompleter_ = nullptr;
    QLineEdit* note_ = nullptr;
    QCheckBox* repeat_ = nullptr;
    QLabel* repeatSubtitle_ = nullptr;
    QWidget* repeatDayRow_ = nullptr;
    QComboBox* repeatDay_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* totalCaption_ = nullptr;
    QPushButton* save_ = nullptr;
    IconButton* copy_ = nullptr;
    IconButton* remove_ = nullptr;
    int focusLine_ = 0;
};

// Pushes the form over the context's navigator and completes with true when it saved or
// removed; false when it was left or replaced by "Buy the same again".
QCoro::Task<bool> openExpenseForm(QWidget* context, bool fullForm,
                                  std::optional<QJsonObject> expense = std::nullopt,
                                  std::optional<QString> presetCategory = std::nullopt);
QCoro::Task<bool> openNewExpenseForm(QWidget* context, bool fullForm,
                                     std::optional<QString> presetCategory = std::nullopt);
// The removal question for an expense as stored: true only for "Remove".
QCoro::Task<bool> confirmRemoveExpense(QWidget* parent, QJsonObject expense);

}  // namespace zamo
