#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <optional>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QStackedLayout;

namespace zamo {

// One item's photo finder, as a sheet: the server's candidates from its photo library, a
// pasted picture link or copied picture, a web image search in the browser, or a picture from
// this computer. It closes with true as soon as a photo was set.
class PhotoFinderPage : public QDialog {
    Q_OBJECT
public:
    explicit PhotoFinderPage(QJsonObject item, QWidget* parent = nullptr);

    QCoro::Task<> searchPhotoCandidates(QString words);
    QCoro::Task<> chooseCandidate(QJsonObject candidate);
    void searchGoogle();
    QCoro::Task<> pasteLink();
    QCoro::Task<> fromMyPhone();

    bool busy() const { return busy_; }
    // None while a search runs.
    const std::optional<QList<QJsonObject>>& candidates() const { return candidates_; }

private:
    void render();
    QCoro::Task<> upload(QString path, QJsonObject body);

    QJsonObject item_;
    bool busy_ = false;
    std::optional<QList<QJsonObject>> candidates_;
    int searchGeneration_ = 0;
    QLineEdit* search_ = nullptr;
    QList<QPushButton*> actions_;
    QStackedLayout* results_ = nullptr;
    QGridLayout* grid_ = nullptr;
};

// Shows the finder for the item over `context`; true when a photo was set.
QCoro::Task<bool> openPhotoFinder(QWidget* context, QJsonObject item);

}  // namespace zamo
