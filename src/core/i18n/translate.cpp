#include "core/i18n/translate.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <future>

#include "core/i18n/text_joins.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"

// Resources of a static library must be registered by hand, and not from
// inside a namespace.
static void initTranslationResources() {
    Q_INIT_RESOURCE(translations);
}

namespace zamo {

namespace {

struct Tables {
    std::array<QHash<QString, QString>, 3> tables;
};

// A table is every JSON file of its folder, read in name order; within a
// table the first file that has a text gives its Amharic.
QHash<QString, QString> loadTable(const QString& folder) {
    QHash<QString, QString> out;
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile f(folder + QLatin1Char('/') + name);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QJsonObject obj = QJsonDocument::fromJson(f.readAll()).object();
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            const QString amharic = it.value().toString();
            if (!amharic.isEmpty() && !out.contains(it.key())) out.insert(it.key(), amharic);
        }
    }
    return out;
}

Tables builtInTables() {
    initTranslationResources();
    Tables t;
    t.tables[0] = loadTable(QStringLiteral(":/zamo/translations/1"));
    t.tables[1] = loadTable(QStringLiteral(":/zamo/translations/2"));
    t.tables[2] = loadTable(QStringLiteral(":/zamo/translations/3"));
    return t;
}

std::future<Tables>& preloaded() {
    static std::future<Tables> tables;
    return tables;
}

Tables& tables() {
    static Tables t = preloaded().valid() ? preloaded().get() : builtInTables();
    return t;
}

QString textOf(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return QString::number(v.toDouble(), 'g', 15);
        default:
            return v.toString();
    }
}

}  // namespace

void preloadTranslationTables() {
    if (!preloaded().valid()) preloaded() = std::async(std::launch::async, builtInTables);
}

std::optional<QString> amharicOf(const QString& english) {
    for (const auto& table : tables().tables) {
        auto it = table.constFind(english);
        // An entry left empty (or not a text in its file) is no translation: a
        // later table or the English stands rather than a blank label.
        if (it != table.constEnd() && !it->isEmpty()) return *it;
    }
    return std::nullopt;
}

void replaceTranslationTables(const QList<QHash<QString, QString>>& replacement) {
    auto& t = tables();
    if (replacement.isEmpty()) {
        t = builtInTables();
        return;
    }
    for (int i = 0; i < 3; ++i)
        t.tables[i] = i < replacement.size() ? replacement[i] : QHash<QString, QString>{};
}

QList<int> translationTableSizes() {
    QList<int> sizes;
    for (const auto& table : tables().tables) sizes << table.size();
    return sizes;
}

QString fillPlaceholders(QString text, const TrValues& values) {
    for (const auto& [name, value] : values) {
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), textOf(value));
    }
    return text;
}

QString(tr)(const QString& english, const TrValues& values) {
    QString text = english;
    if (isAmharic()) {
        if (auto am = amharicOf(english)) text = *am;
    }
    return values.isEmpty() ? text : fillPlaceholders(std::move(text), values);
}

namespace {

// The words between two placeholders of a joining text, so that a value that
// itself holds "{item}" or "{value}" is never filled a second time.
QString separatorOf(const char* english, QLatin1String first, QLatin1String second) {
    const QString text = (tr)(QLatin1String(english));
    const int from = text.indexOf(first);
    const int to = text.indexOf(second);
    if (from < 0 || to < from + first.size()) return QString();
    return text.mid(from + first.size(), to - from - first.size());
}

}  // namespace

QString labelled(const QString& label, const QString& value) {
    return label +
           separatorOf(ZAMO_TR_NOOP("{label}: {value}"), QLatin1String("{label}"),
                       QLatin1String("{value}")) +
           value;
}

QString joinList(const QStringList& parts) {
    if (parts.size() < 2) return parts.value(0);
    return parts.join(separatorOf(ZAMO_TR_NOOP("{list}, {item}"), QLatin1String("{list}"),
                                  QLatin1String("{item}")));
}

Language& Language::instance() {
    static Language* language = new Language;  // lives for the whole run
    return *language;
}

void Language::set(const QString& code) {
    if (code == code_) return;
    code_ = code;
    Q_EMIT changed(code_);
}

QString appLanguage() {
    return Language::instance().code();
}
void setAppLanguage(const QString& code) {
    Language::instance().set(code);
}
bool isAmharic() {
    return Language::instance().code() == QLatin1String("am");
}

void toggleLanguage() {
    const QString next = isAmharic() ? QStringLiteral("en") : QStringLiteral("am");
    setAppLanguage(next);
    SettingsStore::shared().setText(keys::lang, next);
}

QString otherLanguageName() {
    return isAmharic() ? QStringLiteral("English") : QStringLiteral("አማርኛ");
}
QString currentLanguageName() {
    return isAmharic() ? QStringLiteral("አማርኛ") : QStringLiteral("English");
}

}  // namespace zamo
