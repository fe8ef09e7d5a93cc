#pragma once

#include <QImage>
#include <QJsonObject>
#include <QUrl>
#include <QWidget>

namespace zamo {

// A person's round avatar from their server record: the thumbnail of
// `photo_url` when there is one (and then no letter), otherwise the first
// character of `name`, upper-cased, or "?".
class PersonAvatar : public QWidget {
    Q_OBJECT
public:
    PersonAvatar(const QJsonObject& person, int radius, QWidget* parent = nullptr);

    // The letter drawn; empty when the avatar shows a photo.
    QString letter() const { return letter_; }
    // The thumbnail address asked for; empty without a photo.
    QUrl photoAddress() const { return photoAddress_; }
    bool hasPhoto() const { return !photo_.isNull(); }

Q_SIGNALS:
    void photoLoaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int radius_;
    QString letter_;
    QUrl photoAddress_;
    QImage photo_;
};

}  // namespace zamo
