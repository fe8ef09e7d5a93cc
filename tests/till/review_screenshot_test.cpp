// Renders the owner's side of the till in Amharic and English for a person to look at (as PNG
// files in ZAMO_SCREENSHOT_DIR when it is set), against a scripted server: the receiving
// accounts with rows and empty, the add and remove dialogs. Each picture also passes the
// accessibility walk and the glyph check.
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/i18n/translate.h"
#include "core/shell/screens.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/screenshot.h"
#include "support/settings_sandbox.h"
#include "till/payment_account_dialogs.h"
#include "till/payment_accounts_tab.h"

using namespace zamo;
using test::FakeReply;

namespace {

// What the shop typed, in the language of the screen.
QStringList holdersFor(const QString& language) {
    if (language == QLatin1String("am")) return {"አበበ ከበደ", "ሰላም ተስፋዬ"};
    return {"Abebe Kebede", "Selam Tesfaye"};
}

QJsonArray accountsFor(const QString& language) {
    const QStringList h = holdersFor(language);
    return {QJsonObject{{"id", 1},
                        {"provider", "telebirr"},
                        {"holder_name", h[0]},
                        {"last4", "3344"},
                        {"active", true}},
            QJsonObject{{"id", 2},
                        {"provider", "cbe"},
                        {"holder_name", h[0]},
                        {"last4", "7812"},
                        {"active", true}},
            QJsonObject{{"id", 3},
                        {"provider", "cbe"},
                        {"holder_name", h[1]},
                        {"last4", "0456"},
                        {"active", true}}};
}

template <class T>
T* shownChild(QWidget* root, const char* name) {
    for (T* w : root->findChildren<T*>(name))
        if (w->isVisible()) return w;
    return nullptr;
}

}  // namespace

class ReviewScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
    }

    void init() {
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        test::signInOwner(*server_, std::chrono::milliseconds(1500));
    }

    void cleanup() {
        page_.reset();
        server_.reset();
        screens() = Screens{};
    }

    void accounts_data() { languages(); }
    void accounts() {
        QFETCH(QString, language);
        server_->on("GET", "/accounts", FakeReply::json(200, accountsFor(language)));
        shot(openAccounts(language), "accounts-" + language);
    }

    void accountsEmpty_data() { languages(); }
    void accountsEmpty() {
        QFETCH(QString, language);
        server_->on("GET", "/accounts", FakeReply::json(200, QJsonArray{}));
        shot(openAccounts(language), "accounts-empty-" + language);
    }

    void addAccount_data() { languages(); }
    void addAccount() {
        QFETCH(QString, language);
        server_->on("GET", "/accounts", FakeReply::json(200, accountsFor(language)));
        QWidget* tab = openAccounts(language);
        shownChild<QPushButton>(tab, "addAccount")->click();
        AddPaymentAccountDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = shownChild<AddPaymentAccountDialog>(tab, "addAccountDialog")));
        QTest::mouseClick(dialog->findChild<QAbstractButton*>("accountCbe"), Qt::LeftButton);
        dialog->findChild<QLineEdit*>("accountHolderName")->setText(holdersFor(language)[1]);
        dialog->findChild<QLineEdit*>("accountNumber")->setText("1000 2345 0456");
        QCoreApplication::processEvents();
        shot(dialog, "account-add-" + language);
    }

    void removeAccount_data() { languages(); }
    void removeAccount() {
        QFETCH(QString, language);
        server_->on("GET", "/accounts", FakeReply::json(200, accountsFor(language)));
        QWidget* tab = openAccounts(language);
        shownChild<QAbstractButton>(tab, "accountRemove")->click();
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = shownChild<QDialog>(tab, "confirmDialog")));
        QCoreApplication::processEvents();
        shot(dialog, "account-remove-" + language);
    }

private:
    static void languages() {
        QTest::addColumn<QString>("language");
        QTest::newRow("am") << "am";
        QTest::newRow("en") << "en";
    }

    QWidget* openAccounts(const QString& language) {
        setAppLanguage(language);
        auto* tab = new PaymentAccountsTab;
        page_.reset(tab);
        QSignalSpy loaded(tab, &PaymentAccountsTab::loaded);
        tab->resize(560, 520);
        tab->show();
        [&] { QVERIFY(loaded.wait(5000)); }();
        QCoreApplication::processEvents();
        return tab;
    }

    void shot(QWidget* widget, const QString& name) {
        QVERIFY(widget);
        const QString language = name.section(u'-', -1);
        QCOMPARE(test::missingGlyphs(widget), QString());
        test::saveShot(widget, name, holdersFor(language));
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    std::unique_ptr<QWidget> page_;
};

QTEST_MAIN(ReviewScreenshotTest)
#include "review_screenshot_test.moc"
