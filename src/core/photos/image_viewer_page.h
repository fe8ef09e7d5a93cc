#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QWidget>
#include <functional>

namespace zamo {

class BusySpinner;
class ThemeLabel;
class ZoomPanView;

// A picture fetched from the server, full page on black: a spinner while the loader runs, its
// failure in words, or the picture, centred, to zoom up to 6 times and move. The loader runs
// once, when the page is first shown; opening the page again is the only retry.
class ImageViewerPage : public QWidget {
    Q_OBJECT
public:
    // Gives the picture's bytes, typically a download; a failure is thrown.
    using Loader = std::function<QCoro::Task<QByteArray>()>;
    ImageViewerPage(QString title, Loader loader, QWidget* parent = nullptr);

    static constexpr qreal maxZoom = 6;

    bool isLoading() const { return loading_; }
    QString failure() const { return failure_; }
    ZoomPanView* view() const { return view_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> load();
    void fitPicture();
    void render();
    void leave();

    Loader loader_;
    bool started_ = false;
    bool loading_ = false;
    QString failure_;
    QImage picture_;

    QWidget* body_;
    BusySpinner* spinner_;
    ThemeLabel* failureLabel_;
    ZoomPanView* view_;
};

}  // namespace zamo
