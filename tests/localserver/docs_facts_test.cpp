// The facts the docs repeat from the code, checked against it: every route the local server
// registers is described in its README, and the schema steps the architecture page lists are
// the ones migrations() applies, with no step number named elsewhere in the docs to drift.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "server/migrations.h"
#include "support/local_server_fixture.h"

using namespace zamo;

namespace {

QString sourceFile(const QString& relative) {
    QFile f(qEnvironmentVariable("ZAMO_SOURCE_DIR") + u'/' + relative);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(f.fileName()));
    return QString::fromUtf8(f.readAll());
}

// The rows "| N | what it adds |" of the table under the schema steps heading.
QList<std::pair<int, QString>> documentedSteps(const QString& page) {
    const qsizetype start = page.indexOf(QLatin1String("### Local server schema steps"));
    if (start < 0) return {};
    static const QRegularExpression row(QStringLiteral(R"(^\| (\d+) \| (.+) \|$)"),
                                        QRegularExpression::MultilineOption);
    QList<std::pair<int, QString>> steps;
    for (auto m = row.globalMatch(page, start); m.hasNext();) {
        const auto match = m.next();
        steps.append({match.captured(1).toInt(), match.captured(2)});
    }
    return steps;
}

}  // namespace

class DocsFactsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyRouteIsInTheReadme() {
        test::LocalServerFixture server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        const QString readme = sourceFile(QStringLiteral("localserver/README.md"));
        const QStringList routes = server->router().routeNames();
        QVERIFY(routes.size() > 50);
        QStringList missing;
        for (const QString& route : routes) {
            // "`GET /notices`" or "`GET /notices?lang=am`"
            const QRegularExpression named(u'`' + QRegularExpression::escape(route) +
                                           QStringLiteral("[`?]"));
            if (!readme.contains(named)) missing << route;
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable("routes not in localserver/README.md:\n" + missing.join(u'\n')));
    }

    void theSchemaStepsAreTheCodes() {
        const QString page = sourceFile(QStringLiteral("docs/architecture.md"));
        QList<std::pair<int, QString>> code;
        for (const local::Migration& step : local::migrations())
            code.append({step.version, step.name});
        QCOMPARE(documentedSteps(page), code);
    }

    // A step number in prose goes stale at the next renumbering; the table is the one place.
    void noOtherPageNamesAStepNumber() {
        static const QRegularExpression stepNumber(
            QStringLiteral(
                R"(\b(?:migration|schema) steps? \d+\b|\bstep \d+ (?:adds|keeps|holds|makes)\b)"),
            QRegularExpression::CaseInsensitiveOption);
        QStringList pages{QStringLiteral("README.md"), QStringLiteral("localserver/README.md")};
        for (const QString& name : QDir(qEnvironmentVariable("ZAMO_SOURCE_DIR") + "/docs")
                                       .entryList({"*.md"}, QDir::Files))
            pages << QStringLiteral("docs/") + name;
        QStringList found;
        for (const QString& page : pages) {
            QString text = sourceFile(page);
            if (page == QLatin1String("docs/architecture.md")) {
                const qsizetype table =
                    text.indexOf(QLatin1String("### Local server schema steps"));
                if (table >= 0) text.truncate(table);
            }
            for (auto m = stepNumber.globalMatch(text); m.hasNext();)
                found << page + QStringLiteral(": ") + m.next().captured(0);
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(DocsFactsTest)
#include "docs_facts_test.moc"
