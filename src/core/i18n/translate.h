#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

namespace zamo {

// Named values for placeholders, filled in the order given.
using TrValues = QList<std::pair<QString, QVariant>>;

// The text to show for a built-in English text: its Amharic when the
// interface is Amharic and a table has it, then the placeholders filled.
// (The name is parenthesised so that a search for unqualified tr calls, which
// would be QObject::tr inside a QObject, does not stop at this declaration.)
QString(tr)(const QString& english, const TrValues& values = {});

// Placeholder filling alone, for texts that do not pass the tables.
QString fillPlaceholders(QString text, const TrValues& values);

// Marks a text for the tables where it is stored first and translated later,
// so the completeness check still finds it.
#define ZAMO_TR_NOOP(text) text

// The Amharic of a text, or nothing when no table has it.
std::optional<QString> amharicOf(const QString& english);

// Starts reading the built-in tables on a thread of their own, so that they are read while the
// application and its fonts come up; the first text asked for waits for them. Call once, from
// the thread that asks for texts, before any text is asked for.
void preloadTranslationTables();
// Puts other tables in place of the built-in ones (tests of the search order);
// an empty list brings the built-in ones back.
void replaceTranslationTables(const QList<QHash<QString, QString>>& tables);
// How many entries each of the three tables holds.
QList<int> translationTableSizes();

// The interface language, "am" or "en". Only "am" selects Amharic.
class Language : public QObject {
    Q_OBJECT
public:
    static Language& instance();
    QString code() const { return code_; }
    void set(const QString& code);

Q_SIGNALS:
    void changed(const QString& code);

private:
    QString code_ = QStringLiteral("am");
};

QString appLanguage();
void setAppLanguage(const QString& code);
bool isAmharic();
// Switches between Amharic and English and saves the choice.
void toggleLanguage();
// The other language's own name, the label of the language switch.
QString otherLanguageName();
// The current language's own name, for list rows that show it.
QString currentLanguageName();

}  // namespace zamo
