#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

class QHBoxLayout;
class QPushButton;
class QToolButton;

namespace zamo {

class ItemEditorHost;
class ThemeLabel;

// The photo part of the item editor: the strip of the item's photos (the first marked
// "Main"), the add tile while there is room, the caption, and "Use a ready photo" while the
// item has none. Every action talks to the server at once; the strip shows only what the
// server returned.
class ItemPhotoSection : public QWidget {
    Q_OBJECT
public:
    explicit ItemPhotoSection(ItemEditorHost& host, QWidget* parent = nullptr);

    // Draws the strip again from the editor's working item.
    void render();

    QCoro::Task<> addItemPhotos();
    QCoro::Task<QList<QByteArray>> pickGalleryPhotos();
    QCoro::Task<> useReadyPhoto();
    QCoro::Task<std::optional<QString>> pickReadyPhoto(QString name);
    QCoro::Task<> openPhotoActions(QString photoPath, bool isMain);

private:
    // The steps of addItemPhotos; `self` and `target` outlive the page where uploads go on.
    QCoro::Task<QList<QByteArray>> pickPicturesForItem();
    QCoro::Task<std::optional<bool>> askCropFor(int pictures);
    QCoro::Task<bool> createItemForPhotos(QPointer<ItemPhotoSection> self,
                                          std::shared_ptr<std::optional<QString>> target);
    QCoro::Task<bool> uploadItemPhoto(QPointer<ItemPhotoSection> self,
                                      std::shared_ptr<std::optional<QString>> target,
                                      QByteArray picture);
    QCoro::Task<> sendPhotoRequest(std::optional<QString> path, bool post, QJsonObject body);

    ItemEditorHost& host_;
    QHBoxLayout* strip_;
    QList<QWidget*> tiles_;
    QToolButton* add_;
    QPushButton* ready_;
    QStringList shown_;
    bool shownWarning_ = false;
};

}  // namespace zamo
