// The booking link's share address: the link and the share text travel as query values that
// Telegram reads back exactly, whatever the shop's name holds.
#include "customers/booking_link/booking_link_settings.h"

#include <QTest>
#include <QUrlQuery>

#include "core/i18n/translate.h"

using namespace zamo;

// Checks plain functions without a server: one pair builds the share text and address, the other
// turns what was typed into the body to send.
class BookingLinkSettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected text is spelled out already encoded, so the test compares the exact characters
    // in the address.
    void theShareAddressCarriesTheTextExactly_data() {
        QTest::addColumn<QString>("shop");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("textPart");
        QTest::newRow("plain") << "Abebe"
                               << "https://zamo.example/b/abebe"
                               << QByteArray(
                                      "Book%20your%20visit%20at%20Abebe%20online%3A%20"
                                      "https%3A%2F%2Fzamo.example%2Fb%2Fabebe");
        // A "+" would arrive as a blank and a "&" or "#" would end the value early.
        QTest::newRow("signs") << "A+B & C #1"
                               << "https://zamo.example/b/a-b"
                               << QByteArray(
                                      "Book%20your%20visit%20at%20A%2BB%20%26%20C%20%231%20"
                                      "online%3A%20https%3A%2F%2Fzamo.example%2Fb%2Fa-b");
        // Each of the two letters is three bytes in UTF-8, so the name becomes six percent groups.
        QTest::newRow("Amharic") << "ዛሞ"
                                 << "https://zamo.example/b/zamo"
                                 << QByteArray(
                                        "Book%20your%20visit%20at%20%E1%8B%9B%E1%88%9E%20"
                                        "online%3A%20https%3A%2F%2Fzamo.example%2Fb%2Fzamo");
    }
    void theShareAddressCarriesTheTextExactly() {
        QFETCH(QString, shop);
        QFETCH(QString, url);
        QFETCH(QByteArray, textPart);
        // The expected texts are English, so the language must be set before the share text is
        // built.
        setAppLanguage("en");
        const QString text = bookingShareText(shop, url);
        const QUrl share = telegramShareUrl(url, text);
        QCOMPARE(share.scheme(), QString("https"));
        QCOMPARE(share.host(), QString("t.me"));
        QCOMPARE(share.path(), QString("/share/url"));
        // Looks at the encoded form, where a wrongly encoded sign shows; it also fixes the text as
        // the last value.
        QVERIFY(share.toEncoded().endsWith("&text=" + textPart));
        const QUrlQuery query(share);
        // Reads the values back as a receiver would, and both must match what went in.
        QCOMPARE(query.queryItemValue("url", QUrl::FullyDecoded), url);
        QCOMPARE(query.queryItemValue("text", QUrl::FullyDecoded), text);
    }

    void theLinkNameIsSentAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        // Blanks at the ends go and capitals are lowered; the next row keeps its inner blank and
        // slash.
        QTest::newRow("blanks and capitals") << " My-Shop "
                                             << "my-shop";
        // The server, not the page, refuses what is not a link name.
        QTest::newRow("left for the server") << "a b/c"
                                             << "a b/c";
        // Blanks alone still send a "slug", with an empty value.
        QTest::newRow("empty") << "   "
                               << "";
    }
    void theLinkNameIsSentAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QCOMPARE(linkNameBody(typed), QJsonObject({{"slug", sent}}));
    }
};

QTEST_GUILESS_MAIN(BookingLinkSettingsTest)
#include "booking_link_settings_test.moc"
