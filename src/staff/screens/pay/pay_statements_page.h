#pragma once

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace zamo {

class HomeContext;
class IconButton;
class ThemeLabel;

// The owner's pay statements of one calendar month: per person the sales, commission,
// advances, salary and tips as the server works them out, each sent to the person on
// Telegram from its card. Advances and salaries are recorded through the expense form.
class PayStatementsPage : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    // `home` may be none (tests): recording an advance is then offered by nobody.
    explicit PayStatementsPage(HomeContext* home, Clock clock = {}, QWidget* parent = nullptr);
    ~PayStatementsPage() override;

    QDate shownMonth() const { return month_; }
    const std::optional<QList<QJsonObject>>& statements() const { return statements_; }
    QCoro::Task<> loadPayroll();
    void changeMonth(int delta);
    QCoro::Task<> sendPayStatement(QJsonObject statement);
    QCoro::Task<> recordAdvance();
    // The statements as a reply gave them; for tests without a server.
    void showStatements(QList<QJsonObject> statements);

Q_SIGNALS:
    void loaded();
    void sent();

private:
    void render();
    QWidget* statementCard(const QJsonObject& statement);

    HomeContext* home_;
    Clock clock_;
    QDate month_;
    std::optional<QList<QJsonObject>> statements_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    IconButton* back_ = nullptr;
    IconButton* forward_ = nullptr;
    ThemeLabel* title_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
};

}  // namespace zamo
