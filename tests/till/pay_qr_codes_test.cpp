// The owner's payment QR codes page against a scripted server and picker: the load, the three
// buttons of a card and the body each sends, the preview taking the reply's picture, and
// failures that keep what the page held. Also its pictures in both languages.
#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/platform/image_picker.h"
#include "core/platform/platform.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "support/screenshot.h"
#include "till/screens/payqr/pay_qr_codes_page.h"
#include "till_fixture.h"

using namespace zamo;
using test::FakeReply;

namespace {

// Encodes a plain square in memory. Two calls with one colour must give the same bytes, because
// buttonsSend() compares a body built from one call with a picture picked from another.
QByteArray pngOf(QColor colour) {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QJsonObject entry(const char* number, const char* name, const QJsonValue& photo) {
    return {{"number", number}, {"name", name}, {"photo_url", photo}};
}

}  // namespace

class PayQrCodesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
    }
    // Every test and data row gets its own server, sign-in and picker. The replies are scripted
    // here because a page loads without being asked, so they must be in place before one is built.
    void init() {
        till_ = std::make_unique<test::TillFixture>();
        api().signInOnline({.token = QStringLiteral("t"), .role = QStringLiteral("owner")});
        auto picker = std::make_unique<FakeImagePicker>();
        // The pointer is taken before the move, which leaves the local one null. It is borrowed:
        // the platform owns the picker until cleanup() replaces it.
        picker_ = picker.get();
        platform::setImagePicker(std::move(picker));
        server().on("GET", "/photos/tb.png", FakeReply::raw(200, pngOf(Qt::black)));
        server().on("GET", "/photos/new.png", FakeReply::raw(200, pngOf(Qt::darkGreen)));
        // Only telebirr has an entry, so the cbe card starts out empty in the tests that load this
        // reply.
        server().on(
            "GET", "/shop/pay-qr",
            FakeReply::json(
                200, QJsonObject{{"telebirr", entry("0911223344", "Abebe", "/photos/tb.png")}}));
    }
    void cleanup() {
        platform::setImagePicker(nullptr);
        till_.reset();
    }

    void loadFillsTheCards() {
        auto page = open();
        QCOMPARE(field("telebirrNumber")->text(), QString("0911223344"));
        QCOMPARE(field("telebirrName")->text(), QString("Abebe"));
        QVERIFY(field("cbeNumber")->text().isEmpty());
        QVERIFY(showsPhoto("telebirr"));
        QVERIFY(!showsPhoto("cbe"));  // no entry: the QR icon
    }

    void buttonsSend_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QJsonObject>("body");  // empty: nothing is sent
        QTest::addColumn<QString>("numberAfter");
        // The same red square that buttonsSend() gives the picker.
        const QString b64 = QString::fromLatin1(pngOf(Qt::red).toBase64());
        // The number field holds unsaved text in every row.
        QTest::newRow("a picture goes with the fields") << "telebirrChoosePhoto" << true
                                                        << QJsonObject{{"kind", "telebirr"},
                                                                       {"number", "0911000000"},
                                                                       {"name", "Abebe"},
                                                                       {"image_base64", b64},
                                                                       {"remove", false}}
                                                        << "0911000000";
        QTest::newRow("no picture chosen: nothing sent")
            << "telebirrChoosePhoto" << false << QJsonObject{} << "0911000000";
        // Bodies are compared whole, so this row also proves that no image_base64 key is sent.
        QTest::newRow("save keeps the picture") << "telebirrSave" << false
                                                << QJsonObject{{"kind", "telebirr"},
                                                               {"number", "0911000000"},
                                                               {"name", "Abebe"},
                                                               {"remove", false}}
                                                << "0911000000";
        // The reply to a removal is an empty object, which empties the number field as well.
        QTest::newRow("remove sends the provider alone")
            << "telebirrRemove" << false << QJsonObject{{"kind", "telebirr"}, {"remove", true}}
            << "";
    }
    void buttonsSend() {
        QFETCH(QString, button);
        QFETCH(bool, picked);
        QFETCH(QJsonObject, body);
        QFETCH(QString, numberAfter);
        const QByteArray red = pngOf(Qt::red);
        // Set before the click that asks for it. Left unset, the picker answers as if the user had
        // cancelled.
        if (picked) picker_->answer = {{"qr.png", red}};
        const QJsonObject reply =
            body.value("remove").toBool()
                ? QJsonObject{}
                : QJsonObject{{"telebirr", entry("0911000000", "Abebe", "/photos/new.png")}};
        server().on("PUT", "/shop/pay-qr", FakeReply::json(200, reply));
        auto page = open();
        field("cbeName")->setText("Kept");
        // The spaces are there to be trimmed: the expected body holds "0911000000". A cancelled
        // pick leaves the field as typed, hence the trimmed() in the check further down.
        field("telebirrNumber")->setText("  0911000000 ");
        // Both spies start after open(), so the signals of the first load aren't counted.
        QSignalSpy ended(page.get(), &PayQrCodesPage::actionEnded);
        QSignalSpy shown(page.get(), &PayQrCodesPage::previewShown);
        page->findChild<QPushButton*>(button)->click();
        if (ended.isEmpty()) QVERIFY(ended.wait(5000));  // a cancelled pick ends at once
        const QList<test::RecordedRequest> puts = sent("PUT");
        if (body.isEmpty()) {
            QVERIFY(puts.isEmpty());
        } else {
            QCOMPARE(puts.size(), 1);
            QCOMPARE(puts.first().json().toObject(), body);
            // The preview follows the reply without another load.
            while (shown.size() < 2) QVERIFY(shown.wait(5000));
            // Read only after the previews have been shown again; until then the label could still
            // hold the earlier picture.
            QCOMPARE(showsPhoto("telebirr"), !body.value("remove").toBool());
        }
        QCOMPARE(field("telebirrNumber")->text().trimmed(), numberAfter);
        QCOMPARE(field("cbeName")->text(), QString("Kept"));  // the other card is untouched
        // The one GET is the load in open(). Picture downloads have other paths, and sent() leaves
        // them out.
        QCOMPARE(sent("GET").size(), 1);
        QVERIFY(!page->isSaving());
    }

    void failuresKeepWhatThePageHeld() {
        server().on("PUT", "/shop/pay-qr",
                    FakeReply::json(422, QJsonObject{{"detail", "This value is too long"}}));
        auto page = open();
        field("telebirrName")->setText("A name");
        QSignalSpy ended(page.get(), &PayQrCodesPage::actionEnded);
        page->findChild<QPushButton*>("telebirrRemove")->click();
        // Checked before control returns to the event loop, so the reply can't have been handled
        // yet. Saving one card locks the buttons of the other too.
        QVERIFY(!page->findChild<QPushButton*>("cbeSave")->isEnabled());  // saving
        QVERIFY(ended.wait(5000));
        // Both survive the refusal: the unsaved text in the field and the codes last loaded from
        // the server.
        QCOMPARE(field("telebirrName")->text(), QString("A name"));
        QCOMPARE(page->codes()->value("telebirr").toObject()["number"].toString(),
                 QString("0911223344"));
        QVERIFY(page->findChild<QPushButton*>("cbeSave")->isEnabled());
    }

    // Replaces the reply scripted in init(). The page is built directly because open() would also
    // wait for previews. The loaded signal comes after a failure too.
    void aFailedLoadKeepsTheSpinner() {
        server().on("GET", "/shop/pay-qr", FakeReply::json(500, QJsonObject{{"detail", "down"}}));
        PayQrCodesPage page;
        QSignalSpy loaded(&page, &PayQrCodesPage::loaded);
        QVERIFY(loaded.wait(5000));
        QVERIFY(!page.codes());
        // The page itself is never shown, so isVisible() would be false in any case. isVisibleTo()
        // tells whether the card would appear along with the page.
        QVERIFY(!page.findChild<QWidget*>("telebirrCard")->isVisibleTo(&page));
    }

    void screenshots_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("am") << "am";
        QTest::newRow("en") << "en";
    }
    void screenshots() {
        QFETCH(QString, language);
        // Set before the page is built, so that its texts are created in this language.
        setAppLanguage(language);
        auto page = open();
        page->resize(720, 900);
        page->show();
        QCoreApplication::processEvents();
        QCOMPARE(test::missingGlyphs(page.get()), QString());
        test::saveShot(page.get(), "pay-qr-codes-" + language, {"Abebe", "0911223344"});
        setAppLanguage("en");
    }

private:
    test::FakeServer& server() { return *till_->server; }
    // Returns a page whose load has ended, after waiting for two previews. The caller owns it;
    // page_ only borrows it for field() and showsPhoto(), so those work while the caller's pointer
    // lives.
    std::unique_ptr<PayQrCodesPage> open() {
        page_ = nullptr;
        auto page = std::make_unique<PayQrCodesPage>();
        page_ = page.get();
        QSignalSpy loaded(page.get(), &PayQrCodesPage::loaded);
        QSignalSpy shown(page.get(), &PayQrCodesPage::previewShown);
        // QVERIFY leaves with a plain return, which doesn't compile in a function that returns a
        // value. The lambda gives it a void one.
        [&] { QVERIFY(loaded.wait(5000)); }();
        // The waiting is done in the condition. A wait that times out ends the loop, so it can't
        // spin forever.
        while (shown.size() < 2 && shown.wait(5000)) {
        }
        return page;
    }
    QLineEdit* field(const char* name) { return page_->findChild<QLineEdit*>(name); }
    // Reads a property the page sets on the label instead of comparing pixels. A property that was
    // never set reads as false.
    bool showsPhoto(const char* kind) {
        return page_->findChild<QLabel*>(QString(kind) + "Preview")
            ->property("showsPhoto")
            .toBool();
    }
    QList<test::RecordedRequest> sent(const char* method) {
        QList<test::RecordedRequest> found;
        for (const test::RecordedRequest& r : server().requests())
            if (r.method == method && r.path == "/shop/pay-qr") found << r;
        return found;
    }

    std::unique_ptr<test::TillFixture> till_;
    FakeImagePicker* picker_ = nullptr;
    PayQrCodesPage* page_ = nullptr;
};

// Widgets need a full QApplication, so the guiless main won't do here.
QTEST_MAIN(PayQrCodesTest)
#include "pay_qr_codes_test.moc"
