#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zamo {

// A kind of business: how it is named, drawn and worded on screens.
struct BusinessType {
    QString key;
    QString nameEn;
    QString nameAm;
    QString icon;   // an icon key; iconGlyph draws it
    quint32 color;  // 0xAARRGGBB; this layer has no QColor
    QString staffWordEn;
    QString staffWordAm;
    QString itemsWordEn;
    QString itemsWordAm;
    QString blurbEn;
    QString blurbAm;
};

// The types built into the app, in display order.
const QList<BusinessType>& builtinBusinessTypes();
// The icon keys that the server's custom types may name.
const QStringList& customIconKeys();
// A character the app's fonts can draw for an icon key (the shop front for an unknown key).
QString iconGlyph(const QString& iconKey);

// The business types of this run: the built-in list extended and trimmed by the
// server's catalogue. Screens already shown listen to `changed`.
class BusinessTypeCatalog : public QObject {
    Q_OBJECT
public:
    static BusinessTypeCatalog& instance();

    const QList<BusinessType>& types() const { return types_; }
    const QSet<QString>& retailKeys() const { return retail_; }
    const QSet<QString>& foodKeys() const { return food_; }
    const QSet<QString>& hiddenKeys() const { return hidden_; }
    // The Telegram bot that other screens link to; empty when the catalogue names none.
    QString botName() const { return bot_; }

    // Rebuilds everything from the built-in list and the catalogue object.
    void apply(const QJsonObject& catalogue);

Q_SIGNALS:
    void changed();

private:
    BusinessTypeCatalog();

    QList<BusinessType> types_;
    QSet<QString> retail_;
    QSet<QString> food_;
    QSet<QString> hidden_;
    QString bot_;
};

void applyBusinessTypeCatalog(const QJsonObject& catalogue);
// The cached `bizTypes`, then (with refresh, when a server is set) the server's
// catalogue, applied and cached. Never throws: the types known so far stand.
QCoro::Task<> loadBusinessTypes(bool refresh = true);

// The type of the session's vertical, or of a key; the first type when none matches.
BusinessType businessTypeFor();
BusinessType businessTypeFor(const QString& key);
// The types a business may choose when it signs up or changes its type.
QList<BusinessType> businessTypesForPicker();

QString localTypeName(const BusinessType& type);
QString localTypeBlurb(const BusinessType& type);
QString localItemsWord(const BusinessType& type);
QString localStaffWord(const BusinessType& type);
// The words of the session's own type.
QString itemsWord();
QString staffWord();

bool isRetail(const QString& key);
bool isFood(const QString& key);
bool isHidden(const QString& key);
QString botName();

}  // namespace zamo
