#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;
class QPushButton;

namespace zamo {

class BusySpinner;
class ThemeLabel;
class ZoomPanView;

// "Move and zoom": the picture under a fixed square that the person moves and zooms, with a
// face guide (a circle) or, in item mode, a grid and the choice between filling the square and
// showing the whole photo. "Use photo" keeps the square as a PNG of 512 px (a face) or 960 px
// (an item); "Cancel" and Back keep nothing.
class PhotoCropPage : public QWidget {
    Q_OBJECT
public:
    PhotoCropPage(QByteArray bytes, bool itemMode, QWidget* parent = nullptr);

    // The side of the result, in pixels.
    static int outputSide(bool itemMode) { return itemMode ? 960 : 512; }
    // The square's side for a page body of `size`: the smaller of its width and its height less
    // 160, less 32, and never under 1.
    static int frameSideFor(QSize body);

    // How the captured square becomes bytes; PNG unless a test says otherwise.
    using Encoder = std::function<QByteArray(const QImage&)>;
    void setEncoder(Encoder encoder) { encoder_ = std::move(encoder); }

    int frameSide() const { return side_; }
    bool wholePhoto() const { return wholePhoto_; }
    ZoomPanView* view() const { return view_; }

Q_SIGNALS:
    // The bytes to send, once, just before the page closes; not at all after Cancel or Back.
    void cropped(const QByteArray& bytes);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void decode();
    void layoutFrame();
    void resetPosition();
    void render();
    void save();
    void cancel();
    void finish(const QByteArray& bytes);
    void leave();

    QByteArray bytes_;
    bool itemMode_;
    QImage picture_;  // null until decoded
    int side_ = 0;    // the frame side last laid out
    bool wholePhoto_ = false;
    bool saving_ = false;
    bool done_ = false;
    Encoder encoder_;

    QWidget* body_;
    BusySpinner* spinner_;
    QWidget* content_;
    QAbstractButton* fillButton_ = nullptr;
    QAbstractButton* wholeButton_ = nullptr;
    ZoomPanView* view_;
    QWidget* guide_;
    QPushButton* cancel_;
    QPushButton* use_;
};

// Opens the crop page over `context`'s window and waits for it: the square picture's bytes after
// "Use photo"; `bytes` themselves when they cannot be cropped (they do not decode, the capture
// failed, there is no window to show the page in); nothing after "Cancel" or Back.
QCoro::Task<std::optional<QByteArray>> openPhotoCropper(QWidget* context, QByteArray bytes,
                                                        bool itemMode = false);

}  // namespace zamo
