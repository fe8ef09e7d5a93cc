#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>
#include <optional>

class QStackedLayout;
class QVBoxLayout;

namespace zamo {

// "Find photos": every item without a photo, filled in one step from the service's photo
// library where it has a picture, or one by one in the photo finder.
class FindPhotosPage : public QWidget {
    Q_OBJECT
public:
    explicit FindPhotosPage(QWidget* parent = nullptr);

    QCoro::Task<> loadMissingPhotos();
    QCoro::Task<> fillFromLibrary();
    QCoro::Task<> walkMissingPhotos();

    bool loaded() const { return reply_.has_value(); }
    bool busy() const { return busy_; }

    // The finder the walk and the cards open; tests put a stand-in in its place.
    using FinderOpener = std::function<QCoro::Task<bool>(QWidget* context, QJsonObject item)>;
    static void setFinderOpener(FinderOpener opener);

private:
    void render();
    QCoro::Task<> findOne(QJsonObject item);

    std::optional<QJsonObject> reply_;
    bool busy_ = false;
    int loadGeneration_ = 0;
    QStackedLayout* stack_ = nullptr;
    QVBoxLayout* column_ = nullptr;
};

}  // namespace zamo
