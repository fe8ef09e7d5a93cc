#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <optional>

#include "core/catalog/business_types.h"
#include "signin/signup/signup_rules.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QVariantAnimation;

namespace zamo {

// The one screen through which a business comes into being: type, details with the place,
// ready-made items, then (the business created) payment accounts, team and the done screen.
// A new owner signs up with it; a signed-in owner (`addingBusiness`) adds a business. Everything
// typed lives here and goes with the page, the staff PINs the server made among it.
class SignupWizardPage : public QWidget {
    Q_OBJECT
public:
    explicit SignupWizardPage(bool addingBusiness, QWidget* parent = nullptr);

    static constexpr int stepCount = 5;
    int step() const { return step_; }
    bool isBusy() const { return busy_; }
    void goToStep(int step);

    // The steps' actions, as their buttons run them.
    void chooseType(const BusinessType& type);
    QCoro::Task<> checkDetailsAndContinue();
    QCoro::Task<> loadReadyItems();
    QCoro::Task<> createBusiness();
    QCoro::Task<> saveAccounts();
    QCoro::Task<> addTeamMember();
    void openDashboard();
    QCoro::Task<> openPublicChannel();

    const QList<SignupItemRow>& itemRows() const { return rows_; }
    const QList<QJsonObject>& createdAccounts() const { return createdAccounts_; }
    const QList<QJsonObject>& createdStaff() const { return createdStaff_; }
    std::optional<BusinessType> chosenType() const { return chosenType_; }
    SignupDetails& details() { return details_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> initSignupWizard();
    void goBack();
    void close();
    void setBusy(bool busy);
    void rebuild();
    QWidget* buildTypeStep();
    QWidget* buildDetailsStep();
    QWidget* buildItemsStep();
    QWidget* buildAccountsStep();
    QWidget* buildTeamStep();
    QWidget* buildDoneScreen();
    QCoro::Task<> offerSavedBusiness();
    QCoro::Task<> prefillAccountFields();
    void updateCreateButton();
    BusinessType wordsType() const;

    const bool adding_;
    int step_ = 0;
    bool busy_ = false;
    std::optional<BusinessType> chosenType_;
    SignupDetails details_;
    bool passwordVisible_ = false;
    std::optional<QJsonObject> readyCatalog_;
    std::optional<QString> itemsLoadedFor_;
    QList<SignupItemRow> rows_;
    QList<QJsonObject> createdAccounts_;
    QList<QJsonObject> createdStaff_;
    AccountsForm accounts_;
    bool accountsPrefilled_ = false;
    QString teamName_;
    QString teamRole_ = QStringLiteral("barber");
    // One create per wizard: a second press after a lost reply sends the same key.
    const QByteArray createKey_;
    bool created_ = false;
    int typeStepToken_ = 0;

    QWidget* frameTop_ = nullptr;
    QLabel* stepLine_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QVariantAnimation* progressAnimation_ = nullptr;
    QAbstractButton* back_ = nullptr;
    QLabel* heading_ = nullptr;
    QVBoxLayout* bodyHost_ = nullptr;
    QWidget* body_ = nullptr;
    QProgressBar* busyBar_ = nullptr;
    QPushButton* createButton_ = nullptr;
    QPushButton* mainButton_ = nullptr;  // the step's button that starts a call
};

}  // namespace zamo
