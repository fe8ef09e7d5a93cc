// Colours are the theme's: a colour written as a value outside src/core/theme neither follows
// the dark mode nor changes with the rest. The check itself is tried on samples first, so a
// pattern that stopped matching cannot pass the tree by finding nothing.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The colour values written in `code`: "#RRGGBB" (or with alpha) anywhere, and a QColor made
// from numbers, whether a temporary, a named constant or braced.
QStringList colourLiterals(const QString& code) {
    static const QList<QRegularExpression> patterns{
        QRegularExpression(QStringLiteral(R"(#[0-9A-Fa-f]{6}(?:[0-9A-Fa-f]{2})?\b)")),
        QRegularExpression(QStringLiteral(R"(QColor\s*(?:\w+\s*)?[({]\s*(?:0x|\d))")),
        QRegularExpression(QStringLiteral(R"(QColor::from\w+\s*\(\s*(?:0x|\d))")),
    };
    QStringList found;
    for (const QRegularExpression& pattern : patterns)
        for (auto m = pattern.globalMatch(code); m.hasNext();) found << m.next().captured(0);
    return found;
}

// Where colour values belong: the theme, and the data table of business types, whose
// colours are the types' own.
bool mayHoldColours(const QString& relative) {
    return relative.startsWith(QLatin1String("core/theme/")) ||
           relative == QLatin1String("core/catalog/business_types.cpp");
}

}  // namespace

class ColourLiteralsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theCheckSeesEveryWayOfWritingAColour_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("literal");
        QTest::newRow("hex number") << "icon(name, QColor(0xC0392B), 18)" << true;
        QTest::newRow("channels") << "return QColor(0xC0, 0x39, 0x2B);" << true;
        QTest::newRow("decimal shade") << "p.setBrush(QColor(0, 0, 0, 140));" << true;
        QTest::newRow("named constant") << "const QColor kRed(0xC0, 0x39, 0x2B);" << true;
        QTest::newRow("braced constant") << "inline const QColor kRed{0xC0, 0x39, 0x2B};" << true;
        QTest::newRow("style sheet") << R"(.arg(QStringLiteral("#1565C0")))" << true;
        QTest::newRow("with alpha") << R"(css("#80C0392B"))" << true;
        QTest::newRow("from rgb") << "QColor::fromRgb(192, 57, 43)" << true;
        QTest::newRow("theme call") << "icon(name, dangerColor(), 18)" << false;
        QTest::newRow("empty colour") << "InboxChip(payer, icon, QColor(), true)" << false;
        QTest::newRow("Qt's white") << "isChecked() ? QColor(Qt::white) : textColor()" << false;
        QTest::newRow("shade of black") << "colorWithOpacity(Qt::black, 0.6)" << false;
        QTest::newRow("from a colour")
            << "QColor(tint.red(), tint.green(), tint.blue(), 31)" << false;
        QTest::newRow("a function type") << "std::function<QColor()> color_;" << false;
        QTest::newRow("an object name") << R"(setObjectName("#tile"))" << false;
    }
    void theCheckSeesEveryWayOfWritingAColour() {
        QFETCH(QString, code);
        QFETCH(bool, literal);
        QCOMPARE(!colourLiterals(code).isEmpty(), literal);
    }

    void noColourIsWrittenOutsideTheTheme() {
        const QString src = qEnvironmentVariable("ZAMO_SOURCE_DIR") + "/src/";
        QVERIFY2(QFile::exists(src + "core/theme/colors.h"), qPrintable("no sources at " + src));
        QStringList wrong;
        QDirIterator it(src, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(src.size());
            if (mayHoldColours(relative)) continue;
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
            for (qsizetype i = 0; i < lines.size(); ++i)
                for (const QString& literal : colourLiterals(lines[i]))
                    wrong << QStringLiteral("%1:%2: %3").arg(relative).arg(i + 1).arg(literal);
        }
        QVERIFY2(wrong.isEmpty(),
                 qPrintable("colours written as values; use core/theme:\n" + wrong.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(ColourLiteralsTest)
#include "colour_literals_test.moc"
