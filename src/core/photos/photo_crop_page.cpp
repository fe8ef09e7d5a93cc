/*
 * Lets a person place a picture under a fixed square and hands the square back as encoded bytes.
 * The constructor builds the widgets and queues the decode; once there is a picture, the frame is
 * sized from the body and the picture placed in it, while render() sets the controls from the
 * current state. Saving ends in finish(), which emits bytes and leaves, and cancel() leaves
 * without emitting; done_ lets only the first of the two take effect. openPhotoCropper() wraps the
 * page in a coroutine that waits for it to close.
 */
#include "core/photos/photo_crop_page.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/photos/photo_page_bar.h"
#include "core/photos/zoom_pan_view.h"
#include "core/shell/navigator.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/crop_overlays.h"
#include "core/ui/icons.h"
#include "core/ui/image_bytes.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

constexpr qreal kMaxZoom = 5;

// Checkable, because the exclusive group and render() both show the current choice through the
// checked state.
QPushButton* choiceButton(const QString& name, const QString& text, const QString& iconName) {
    auto* b = styledButton(name, text, "cropChoice");
    b->setCheckable(true);
    b->setIcon(icon(iconName, Qt::white, 20));
    return b;
}

}  // namespace

PhotoCropPage::PhotoCropPage(QByteArray bytes, bool itemMode, QWidget* parent)
    : QWidget(parent), bytes_(std::move(bytes)), itemMode_(itemMode), encoder_(encodePng) {
    setObjectName(QStringLiteral("photoCropPage"));
    setFocusPolicy(Qt::StrongFocus);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addLayout(
        photoPageBar(QStringLiteral("photoCrop"), zamo::tr("Move and zoom"), [this] { cancel(); }));

    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("photoCropBody"));
    // The frame is sized from the body, which is the page less its bar, so the body's resizes are
    // the ones to follow.
    body_->installEventFilter(this);
    page->addWidget(body_, 1);
    auto* body = new QVBoxLayout(body_);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);

    spinner_ = new BusySpinner(36);
    body->addWidget(spinner_, 1, Qt::AlignCenter);

    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 4, 0, 16);
    column->setSpacing(12);
    const QString hint = itemMode_ ? zamo::tr("Pinch to zoom, drag so the item fills the square.")
                                   : zamo::tr("Pinch to zoom, drag to put the face in the middle.");
    auto* hintLabel = themeLabel(
        QStringLiteral("photoCropHint"), hint, [] { return colorWithOpacity(Qt::white, 0.7); }, 14,
        400);
    hintLabel->setAlignment(Qt::AlignCenter);
    hintLabel->setContentsMargins(16, 0, 16, 0);
    column->addWidget(hintLabel);

    if (itemMode_) {
        auto* choices = new QHBoxLayout;
        choices->setSpacing(8);
        fillButton_ =
            choiceButton(QStringLiteral("cropFillSquare"), zamo::tr("Fill square"), "crop_square");
        wholeButton_ =
            choiceButton(QStringLiteral("cropWholePhoto"), zamo::tr("Whole photo"), "fit_screen");
        auto* group = new QButtonGroup(this);
        group->setExclusive(true);
        group->addButton(fillButton_);
        group->addButton(wholeButton_);
        fillButton_->setChecked(true);
        connect(group, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* b) {
            const bool whole = b == wholeButton_;
            // A click on the button already chosen also arrives here; returning early keeps the
            // person's zoom and position.
            if (whole == wholePhoto_) return;
            wholePhoto_ = whole;
            resetPosition();
            render();
        });
        choices->addStretch(1);
        choices->addWidget(fillButton_);
        choices->addWidget(wholeButton_);
        choices->addStretch(1);
        column->addLayout(choices);
    }

    view_ = new ZoomPanView;
    view_->setObjectName(QStringLiteral("photoCropSquare"));
    view_->setAccessibleName(hint);
    // The guide is a child of the view, so it lies over the picture and its geometry is in the
    // view's coordinates.
    if (itemMode_)
        guide_ = new ItemCropOverlay(view_);
    else
        guide_ = new FaceCropOverlay(view_);
    column->addWidget(view_, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(16, 0, 16, 0);
    actions->setSpacing(12);
    cancel_ = styledButton(QStringLiteral("photoCropCancel"), zamo::tr("Cancel"), "outlineOnDark");
    use_ = styledButton(QStringLiteral("photoCropUse"), zamo::tr("Use photo"), "primary");
    for (QPushButton* b : {cancel_, use_}) {
        b->setFixedHeight(52);
        actions->addWidget(b, 1);
    }
    connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });
    connect(use_, &QPushButton::clicked, this, [this] { save(); });
    column->addLayout(actions);
    body->addWidget(content_, 1);

    render();
    // Shown first, the spinner stands while the picture decodes.
    QTimer::singleShot(0, this, [this] { decode(); });
}

// A body of 400 x 700 gives min(400, 540) - 32 = 368, where the width decides; 1000 x 600 gives
// min(1000, 440) - 32 = 408, where the height does. The floor of 1 keeps the side positive in a
// tiny body.
int PhotoCropPage::frameSideFor(QSize body) {
    return qMax(1, qMin(body.width(), body.height() - 160) - 32);
}

void PhotoCropPage::decode() {
    picture_ = decodeUpright(bytes_);
    if (picture_.isNull() || picture_.width() <= 0 || picture_.height() <= 0) {
        // Nothing to crop: the upload goes on with the picture as it came.
        finish(bytes_);
        return;
    }
    render();
    // Resizes that came before the decode were passed over by layoutFrame() for want of a picture,
    // so the body's present size is taken up here.
    layoutFrame();
}

void PhotoCropPage::layoutFrame() {
    if (picture_.isNull()) return;
    const int side = frameSideFor(body_->size());
    // An unchanged side keeps the zoom and position: a body 400 wide that grows from 700 to 800 in
    // height still gives 368.
    if (side == side_) return;
    side_ = side;
    view_->setFixedSize(side, side);
    guide_->setGeometry(0, 0, side, side);
    // Laid out now, not at the next layout pass: the square must stand where it is drawn.
    content_->layout()->activate();
    resetPosition();
}

void PhotoCropPage::resetPosition() {
    // The side stays 0 until the first layout, and the scales below need both a picture and a
    // side.
    if (picture_.isNull() || side_ <= 0) return;
    const qreal f = side_;
    const QSizeF size = picture_.size();
    // Only item mode has the buttons that set wholePhoto_, so a face takes this branch.
    if (!itemMode_ || !wholePhoto_) {
        // Cover: the shorter side fills the square, the middle shows.
        const QSizeF cover = size * (f / qMin(size.width(), size.height()));
        // The negative start moves half of the overhang out on either side: 4000 x 3000 in a
        // square of 300 scales by 0.1 to 400 x 300 and starts at -50 across and 0 down.
        const QPointF start(-(cover.width() - f) / 2, -(cover.height() - f) / 2);
        view_->setPicture(picture_, cover, QRectF(QPointF(0, 0), cover), QSizeF(f, f), kMaxZoom,
                          start);
        return;
    }
    // Whole photo: letterboxed in a white square.
    const QSizeF fit = size * (f / qMax(size.width(), size.height()));
    // The longer side fits here: 4000 x 3000 in a square of 300 becomes 300 x 225 at (0, 37.5).
    // The content size passed on is the whole square with the picture inside it, while the branch
    // above passes the scaled picture's own size.
    const QRectF inside(QPointF((f - fit.width()) / 2, (f - fit.height()) / 2), fit);
    view_->setPicture(picture_, QSizeF(f, f), inside, QSizeF(f, f), kMaxZoom, {}, Qt::white);
}

void PhotoCropPage::render() {
    const bool decoded = !picture_.isNull();
    spinner_->setVisible(!decoded);
    content_->setVisible(decoded);
    const QString useText = saving_ ? zamo::tr("Saving…") : zamo::tr("Use photo");
    use_->setText(useText);
    use_->setAccessibleName(useText);
    use_->setEnabled(!saving_);
    cancel_->setEnabled(!saving_);
    // Both choice buttons are created together, in item mode only, so one null check covers the
    // pair.
    if (fillButton_) {
        fillButton_->setChecked(!wholePhoto_);
        wholeButton_->setChecked(wholePhoto_);
        fillButton_->setEnabled(!saving_);
        wholeButton_->setEnabled(!saving_);
    }
}

void PhotoCropPage::save() {
    if (saving_ || done_ || picture_.isNull()) return;
    // Not cleared again, as the queued step below ends in finish(), which closes the page. Until
    // then a second save is refused and the buttons that render() controls are off.
    saving_ = true;
    render();
    // After "Saving…" has been drawn.
    QTimer::singleShot(0, this, [this] {
        // The capture is asked for at the output size, not the frame's: a frame of 368 still gives
        // 512 for a face and 960 for an item.
        const int out = outputSide(itemMode_);
        const QImage square = view_->capture(QSize(out, out));
        // A null capture skips the encoder and becomes empty bytes, so it takes the same fallback
        // as an encoder that returns nothing.
        const QByteArray png = square.isNull() ? QByteArray() : encoder_(square);
        // A failed capture keeps the picture as it came, so the upload still happens.
        finish(png.isEmpty() ? bytes_ : png);
    });
}

void PhotoCropPage::cancel() {
    if (done_) return;
    done_ = true;
    leave();
}

void PhotoCropPage::finish(const QByteArray& bytes) {
    // The bar's back button still works while a save is queued; if it came first, nothing is
    // emitted.
    if (done_) return;
    done_ = true;
    // Emitted after done_ is set, so a slot that calls back into the page cannot cause a second
    // signal, and before leave(), so the bytes are delivered while the page is still open.
    Q_EMIT cropped(bytes);
    leave();
}

void PhotoCropPage::leave() {
    if (Navigator* nav = Navigator::of(this))
        nav->popPage(this);
    else
        close();
}

void PhotoCropPage::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), photoBackdropColor());
}

void PhotoCropPage::keyPressEvent(QKeyEvent* event) {
    // Zoom keys are held off during a save, so they cannot change the picture between the press of
    // the button and the capture. Escape is held off as well.
    if (!picture_.isNull() && !saving_ && view_->zoomByKey(event)) return;
    if (event->key() == Qt::Key_Escape && !saving_) return cancel();
    QWidget::keyPressEvent(event);
}

bool PhotoCropPage::eventFilter(QObject* watched, QEvent* event) {
    // A new window size gives a new square, and the picture starts afresh in it.
    if (watched == body_ && event->type() == QEvent::Resize) layoutFrame();
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<std::optional<QByteArray>> openPhotoCropper(QWidget* context, QByteArray bytes,
                                                        bool itemMode) {
    Navigator* nav = Navigator::of(context);
    if (!nav) co_return bytes;
    auto* page = new PhotoCropPage(bytes, itemMode);
    // Lives in the coroutine's frame, which lasts through the wait below, so the slot can write to
    // it by reference. It stays empty when the page closes without emitting.
    std::optional<QByteArray> result;
    QObject::connect(page, &PhotoCropPage::cropped, page,
                     [&result](const QByteArray& b) { result = b; });
    co_await nav->pushAndWait(page, QStringLiteral("photoCrop"));
    co_return result;
}

}  // namespace zamo
