/*
 * Shows one picture that a loader fetches, on a black page with a back bar. The first show event
 * starts the load, which ends with either a picture or a failure text in the fields, and render()
 * chooses from those fields what is visible. Placing the picture is a separate step, done after
 * the load and again when the body changes size, because the scale depends on both the picture and
 * the space.
 */
#include "core/photos/image_viewer_page.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "core/api/api_error.h"
#include "core/i18n/translate.h"
#include "core/photos/photo_page_bar.h"
#include "core/photos/zoom_pan_view.h"
#include "core/shell/navigator.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/image_bytes.h"
#include "core/ui/theme_label.h"

namespace zamo {

ImageViewerPage::ImageViewerPage(QString title, Loader loader, QWidget* parent)
    : QWidget(parent), loader_(std::move(loader)) {
    setObjectName(QStringLiteral("imageViewerPage"));
    setFocusPolicy(Qt::StrongFocus);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addLayout(photoPageBar(QStringLiteral("imageViewer"), title, [this] { leave(); }));

    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("imageViewerBody"));
    // The fit depends on the space below the bar, so the body's resizes are watched, not the
    // page's.
    body_->installEventFilter(this);
    auto* body = new QVBoxLayout(body_);
    body->setContentsMargins(0, 0, 0, 0);
    spinner_ = new BusySpinner(36);
    body->addWidget(spinner_, 1, Qt::AlignCenter);
    failureLabel_ = themeLabel(
        QStringLiteral("imageViewerFailure"), QString(), [] { return QColor(Qt::white); }, 15, 400);
    failureLabel_->setAlignment(Qt::AlignCenter);
    failureLabel_->setContentsMargins(24, 0, 24, 0);
    body->addWidget(failureLabel_, 1);
    view_ = new ZoomPanView;
    view_->setObjectName(QStringLiteral("imageViewerPicture"));
    view_->setAccessibleName(title);
    body->addWidget(view_, 1);
    page->addWidget(body_, 1);
    render();
}

void ImageViewerPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (started_) return;
    started_ = true;
    load();
}

QCoro::Task<> ImageViewerPage::load() {
    // The page can be destroyed while the loader is awaited. The guarded pointer is null then, so
    // it is checked on both ways out of the wait before a member is touched.
    QPointer self(this);
    loading_ = true;
    render();
    QString failure;
    QImage picture;
    try {
        QByteArray bytes;
        if (loader_) bytes = co_await loader_();
        if (!self) co_return;
        picture = decodeUpright(bytes);
        if (picture.isNull()) failure = zamo::tr("This picture cannot be shown.");
    } catch (const std::exception& e) {
        if (!self) co_return;
        failure = failureText(e);
    }
    loading_ = false;
    failure_ = failure;
    picture_ = picture;
    render();
    fitPicture();
}

void ImageViewerPage::fitPicture() {
    // Resizes also arrive while the loader runs and after a failure, when there is nothing to
    // place.
    if (picture_.isNull()) return;
    const QSizeF area = body_->size();
    if (area.isEmpty()) return;
    // Centred at its own size, or smaller to fit; never blown up past its pixels at first.
    const QSizeF size = picture_.size();
    // A 2000 x 1000 picture in an area of 1000 x 800 gets min(1, 0.5, 0.8) = 0.5, so it is shown
    // 1000 x 500 at (0, 150).
    const qreal fit =
        qMin<qreal>(1, qMin(area.width() / size.width(), area.height() / size.height()));
    const QSizeF shown = size * fit;
    const QRectF rect(
        QPointF((area.width() - shown.width()) / 2, (area.height() - shown.height()) / 2), shown);
    view_->setPicture(picture_, area, rect, area, maxZoom);
}

void ImageViewerPage::render() {
    spinner_->setVisible(loading_);
    failureLabel_->setText(failure_);
    failureLabel_->setVisible(!loading_ && !failure_.isEmpty());
    view_->setVisible(!loading_ && failure_.isEmpty() && !picture_.isNull());
}

void ImageViewerPage::leave() {
    if (Navigator* nav = Navigator::of(this))
        nav->popPage(this);
    else
        close();
}

void ImageViewerPage::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Qt::black);
}

void ImageViewerPage::keyPressEvent(QKeyEvent* event) {
    // The visible picture is offered the key first; Escape leaves the page only if the zoom did
    // not take it.
    if (view_->isVisible() && view_->zoomByKey(event)) return;
    if (event->key() == Qt::Key_Escape) return leave();
    QWidget::keyPressEvent(event);
}

bool ImageViewerPage::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends the resize event after the geometry has changed, so fitPicture() already reads the
    // new size.
    if (watched == body_ && event->type() == QEvent::Resize) fitPicture();
    return QWidget::eventFilter(watched, event);
}

}  // namespace zamo
