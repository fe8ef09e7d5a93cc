/*
 * Shows a sale's bill above the QR codes to pay it with, and follows the payment until the sale is
 * saved. openPayByQrPage pushes the page, which builds its widgets and then reacts to its
 * PayByQrWatch: codesChanged rebuilds the provider pages and dots, changed redraws the status,
 * saleSaved asks for the page to be closed. render chooses the visible area from shown_, which
 * buildProviderPages fills, so new codes show up when the rebuild comes before the redraw. Presses
 * on the payment buttons go back to the watch, which holds the picked payment and the countdown.
 */
#include "till/screens/payqr/pay_by_qr_page.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/shell/home/home_context.h"
#include "core/shell/home/section_page.h"
#include "core/shell/navigator.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/app_card.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/theme_label.h"
#include "till/payqr/qr_picture.h"
#include "till/screens/payqr/pay_qr_codes_page.h"
#include "till/screens/provider_badge.h"

namespace zamo {

namespace {

// Least sideways travel in px that turns the page; a shorter one does nothing.
constexpr int kSwipePx = 40;

// The provider's name in white on its colour.
class ProviderTag : public QWidget {
public:
    explicit ProviderTag(const QString& kind)
        : text_(ProviderBadge::nameFor(kind)), color_(ProviderBadge::colorFor(kind)) {
        QFont f = font();
        f.setPixelSize(14);
        f.setWeight(QFont::Bold);
        setFont(f);
        setFixedSize(fontMetrics().horizontalAdvance(text_) + 28, fontMetrics().height() + 10);
        markDecorative(this);  // the page's number and its dot name the provider
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        p.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
    QColor color_;
};

// The QR picture fitted inside whatever room it gets; a large QR icon until it is there.
class QrPicture : public QWidget {
public:
    QrPicture() {
        setMinimumSize(160, 160);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setAccessibleName(zamo::tr("QR code picture"));
    }
    void setPicture(QImage picture) {
        picture_ = std::move(picture);
        setProperty("showsPhoto", !picture_.isNull());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int side = std::min(width(), height());
        const QRect square((width() - side) / 2, (height() - side) / 2, side, side);
        if (picture_.isNull()) {
            const int icon = side * 2 / 3;
            paintIcon(p,
                      QRectF(square.center().x() - icon / 2.0, square.center().y() - icon / 2.0,
                             icon, icon),
                      QStringLiteral("qr_code"), mutedTextColor());
            return;
        }
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The whole picture is kept, centred and undistorted: 600 x 800 in a 300 x 300 widget
        // becomes 225 x 300 with 37 px free on the left. Cropping it could make the code
        // unscannable.
        QSize size = picture_.size().scaled(this->size(), Qt::KeepAspectRatio);
        const QRect target((width() - size.width()) / 2, (height() - size.height()) / 2,
                           size.width(), size.height());
        p.drawImage(target, picture_);
    }

private:
    QImage picture_;
};

// The receiving number, large in the provider's colour; a press copies it.
class NumberButton : public QAbstractButton {
public:
    NumberButton(const QString& number, QColor color) : color_(color) {
        setText(number);
        setAccessibleName(number);
        setToolTip(zamo::tr("Copy the number"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        QFont f = font();
        f.setPixelSize(26);
        f.setWeight(QFont::ExtraBold);
        setFont(f);
    }
    QSize sizeHint() const override {
        // QAbstractButton does not size itself to its text, so the room for it, with 12 px either
        // side and 6 px above and below, is given here.
        return {fontMetrics().horizontalAdvance(text()) + 24, fontMetrics().height() + 12};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (hasFocus() || underMouse()) {
            QColor tint = color_;
            tint.setAlphaF(hasFocus() ? 0.16 : 0.08);
            p.setPen(Qt::NoPen);
            p.setBrush(tint);
            p.drawRoundedRect(rect(), 8, 8);
        }
        p.setPen(color_);
        p.drawText(rect(), Qt::AlignCenter, text());
    }
    // paintEvent looks at underMouse(), so crossing the edge has to ask for a repaint or the tint
    // would lag behind the pointer.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    QColor color_;
};

// A page dot: wider and in its provider's colour when it is the page on screen.
class PageDot : public QAbstractButton {
public:
    PageDot(const QString& kind) : color_(ProviderBadge::colorFor(kind)) {
        setCheckable(true);
        setAccessibleName(ProviderBadge::nameFor(kind));
        setToolTip(accessibleName());
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(36, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(hasFocus() ? QPen(textColor(), 1.5) : Qt::NoPen);
        p.setBrush(isChecked() ? color_ : lineColor());
        const int w = isChecked() ? 24 : 8;
        p.drawRoundedRect(QRectF((width() - w) / 2.0, 8, w, 8), 4, 4);
    }

private:
    QColor color_;
};

// One of the status panel's two states, as a column.
QVBoxLayout* statusColumn(QWidget* state, const QString& objectName, int spacing) {
    state->setObjectName(objectName);
    auto* column = new QVBoxLayout(state);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

QString payerOf(const QJsonObject& payment) {
    return textOf(payment, QStringLiteral("payer_name"));
}

}  // namespace

// The order matters: build() makes the widgets that the handlers write to, the connections are in
// place before the watch starts so that its early signals are caught, and render() draws the first
// state. `sale` is moved into the watch, so from here on it is read through watch_->sale().
PayByQrPage::PayByQrPage(HomeContext& home, PayByQrSale sale, PayByQrWatch::Delivery saved,
                         QWidget* parent)
    : QWidget(parent),
      home_(home),
      watch_(new PayByQrWatch(std::move(sale), std::move(saved), this)),
      owner_(home.role() == QLatin1String("owner")) {
    setObjectName(QStringLiteral("payByQr"));
    setFocusPolicy(Qt::StrongFocus);
    build();
    connect(watch_, &PayByQrWatch::codesChanged, this, &PayByQrPage::buildProviderPages);
    connect(watch_, &PayByQrWatch::changed, this, &PayByQrPage::render);
    connect(watch_, &PayByQrWatch::saveFailed, this,
            [this](const QString& message) { showErrorSnack(this, message); });
    connect(watch_, &PayByQrWatch::saleSaved, this, &PayByQrPage::closeRequested);
    render();
    watch_->startPayByQrWatch();
}

// The flag is shared with openMyQrCodes, which may still be waiting and checks it on return. The
// watch is a child object that lives on until QWidget's destructor deletes it, so its timers are
// stopped here, before the page's members go.
PayByQrPage::~PayByQrPage() {
    *alive_ = false;
    watch_->cancelTwoTimers();
}

QString PayByQrPage::title() {
    return zamo::tr("Pay by QR");
}

void PayByQrPage::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(10);

    const PayByQrSale& sale = watch_->sale();
    auto* bill =
        themeLabel(QStringLiteral("payQrBill"), formatSantim(sale.bill), textColor, 40, 800);
    bill->setAlignment(Qt::AlignCenter);
    column->addWidget(bill);
    if (!sale.lineLabels.isEmpty()) {
        const QString lines = sale.lineLabels.join(QStringLiteral(" · "));
        auto* label = themeLabel(QStringLiteral("payQrLines"), lines, mutedTextColor, 15, 500);
        label->setAlignment(Qt::AlignCenter);
        // At most two lines, cut with an ellipsis.
        label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 2);
        // elidedText measures the text as one straight run, so two lines are given as 1360 px in
        // all; the tooltip keeps the full list.
        label->setText(label->fontMetrics().elidedText(lines, Qt::ElideRight, 2 * 680));
        label->setToolTip(lines);
        column->addWidget(label);
    }

    // render() picks the areas by index, so the order of the addWidget calls is fixed: 0 the
    // spinner, 1 the empty state, 2 the provider pages.
    area_ = new QStackedWidget;
    area_->setObjectName(QStringLiteral("payQrArea"));
    auto* loading = new QWidget;
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new BusySpinner(40), 0, Qt::AlignCenter);
    area_->addWidget(loading);
    area_->addWidget(emptyState());
    providers_ = new QStackedWidget;
    providers_->setObjectName(QStringLiteral("payQrPages"));
    // Mouse events that a code page leaves unhandled travel up to this stack, where eventFilter
    // measures the swipe; a press on the number button is taken by the button.
    providers_->installEventFilter(this);
    area_->addWidget(providers_);
    column->addWidget(area_, 1);

    dots_ = new QWidget;
    dots_->setObjectName(QStringLiteral("payQrDots"));
    auto* dotRow = new QHBoxLayout(dots_);
    dotRow->setContentsMargins(0, 0, 0, 0);
    dotRow->setSpacing(2);
    column->addWidget(dots_, 0, Qt::AlignHCenter);

    column->addWidget(statusPanel());

    if (owner_) {
        // Hidden until the opener puts it into the title bar.
        auto* action = new IconButton(QStringLiteral("settings"), PayQrCodesPage::title(), this);
        action->hide();
        action->setObjectName(QStringLiteral("openMyQrCodes"));
        // Off while a payment is picked or saved, and looking it.
        action->setIconColor(
            [action] { return action->isEnabled() ? textColor() : mutedTextColor(); });
        connect(action, &QAbstractButton::clicked, this, [this] { openMyQrCodes(); });
        myCodes_ = action;
    }
}

// Stands in the area once the codes are loaded but none can be shown. The owner gets a button to
// add them; other roles get a line telling them whom to ask, since openMyQrCodes turns them away.
QWidget* PayByQrPage::emptyState() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setSpacing(12);
    column->addStretch();
    auto* qr = new IconView(QStringLiteral("qr_code"), mutedTextColor(), 72);
    markDecorative(qr);
    column->addWidget(qr, 0, Qt::AlignHCenter);
    auto* text = themeLabel(
        QStringLiteral("payQrNoCodes"),
        zamo::tr(
            "Add your Telebirr and CBE QR codes once: a photo or screenshot of the QR, and the number."),
        textColor, 16, 500);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    if (owner_) {
        auto* add =
            styledButton(QStringLiteral("addMyQrCodes"), zamo::tr("Add my QR codes"), "primary");
        connect(add, &QPushButton::clicked, this, [this] { openMyQrCodes(); });
        column->addWidget(add, 0, Qt::AlignHCenter);
    } else {
        auto* ask = themeLabel(QStringLiteral("payQrAskOwner"),
                               zamo::tr("Ask the owner to add them."), mutedTextColor, 14, 400);
        ask->setAlignment(Qt::AlignCenter);
        column->addWidget(ask);
    }
    column->addStretch();
    return box;
}

// Puts both states in one card, one above the other; render() shows exactly one of them. Texts
// that depend on the payment start empty and are filled there.
QWidget* PayByQrPage::statusPanel() {
    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);

    waiting_ = new QWidget;
    QVBoxLayout* waiting = statusColumn(waiting_, QStringLiteral("payQrWaiting"), 8);
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    auto* spinner = new BusySpinner(20);
    markDecorative(spinner);
    line->addWidget(spinner, 0, Qt::AlignTop);
    line->addWidget(
        themeLabel(QStringLiteral("payQrWaitingText"),
                   zamo::tr("Waiting for the payment… it is saved by itself when the SMS arrives."),
                   textColor, 15, 700),
        1);
    waiting->addLayout(line);
    smallerRows_ = new QVBoxLayout;
    smallerRows_->setSpacing(4);
    waiting->addLayout(smallerRows_);
    stack->addWidget(waiting_);

    picked_ = new QWidget;
    QVBoxLayout* picked = statusColumn(picked_, QStringLiteral("payQrPicked"), 6);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    auto* check = new IconView(QStringLiteral("check"), successColor(), 26);
    markDecorative(check);
    head->addWidget(check, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    paid_ = themeLabel(QStringLiteral("payQrPaid"), QString(), textColor, 20, 700);
    texts->addWidget(paid_);
    // Word-wrapped and never cut: the cashier reads the payer's name while the 3-2-1 runs.
    pickedDetail_ = themeLabel(QStringLiteral("payQrPickedDetail"), QString(), textColor, 15, 500);
    texts->addWidget(pickedDetail_);
    head->addLayout(texts, 1);
    picked->addLayout(head);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    notThis_ = styledButton(QStringLiteral("notThisPayment"), zamo::tr("Not this payment"), "text");
    connect(notThis_, &QPushButton::clicked, watch_, &PayByQrWatch::rejectPickedPayment);
    buttons->addWidget(notThis_);
    save_ = styledButton(QStringLiteral("savePickedPayment"), QString(), "primary");
    connect(save_, &QPushButton::clicked, watch_, [this] { watch_->assignPickedPayment(); });
    buttons->addWidget(save_);
    picked->addLayout(buttons);
    stack->addWidget(picked_);

    auto* card = new AppCard(body);
    card->setObjectName(QStringLiteral("payQrStatus"));
    card->setPadding(QMargins(16, 12, 16, 12));
    return card;
}

// Replaces the pages and dots with ones for the codes now held by the watch. It runs on each
// codesChanged, so it first empties what the last run left.
void PayByQrPage::buildProviderPages() {
    while (providers_->count() > 0) {
        QWidget* old = providers_->widget(0);
        providers_->removeWidget(old);
        old->deleteLater();
    }
    auto* dotRow = static_cast<QHBoxLayout*>(dots_->layout());
    while (QLayoutItem* item = dotRow->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        // takeAt hands over the layout item but not the widget in it, so the two are freed apart.
        delete item;
    }
    shown_ = watch_->qrCodes() ? shownPayQrProviders(*watch_->qrCodes()) : QStringList();
    for (const QString& kind : std::as_const(shown_)) {
        providers_->addWidget(providerPage(kind));
        auto* dot = new PageDot(kind);
        dot->setObjectName(QStringLiteral("payQrDot-") + kind);
        // Captured by value, so each dot keeps the index its own page got: 0 for the first, 1 for
        // the second.
        const int index = providers_->count() - 1;
        connect(dot, &QAbstractButton::clicked, this, [this, index] { setPage(index); });
        dotRow->addWidget(dot);
    }
    // Stays on the same page number where it still exists: page 1 with one provider left becomes
    // 0. With none left it is 0 as well, and setPage() returns at once.
    page_ = std::min(page_, std::max(0, int(shown_.size()) - 1));
    setPage(page_);
}

// Builds one provider's page: tag, picture, then number and name where they are given. Needs
// loaded codes, as it dereferences qrCodes(); the loop in buildProviderPages has no kinds to pass
// without them.
QWidget* PayByQrPage::providerPage(const QString& kind) {
    const PayQrCodes& codes = *watch_->qrCodes();
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("payQrPage-") + kind);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(8);
    column->addWidget(new ProviderTag(kind), 0, Qt::AlignHCenter);
    auto* picture = new QrPicture;
    picture->setObjectName(QStringLiteral("payQrPicture-") + kind);
    column->addWidget(picture, 1);
    if (const auto address = api().photoUrl(payQrPhotoPath(codes, kind), false)) {
        QPointer<QrPicture> target(picture);
        // The lambda takes its values as parameters rather than captures: parameters are kept in
        // the coroutine's frame, while captures would go with the temporary lambda at the end of
        // this statement. The QPointer turns null if a rebuild deletes the picture during the
        // download.
        [](QPointer<QrPicture> target, QString address) -> QCoro::Task<> {
            QImage image = co_await fetchQrPicture(address);
            // A picture that fails to load leaves the QR icon.
            if (target && !image.isNull()) target->setPicture(std::move(image));
        }(target, *address);
    }
    const QString number = payQrText(codes, kind, QStringLiteral("number"));
    if (!number.isEmpty()) {
        auto* copy = new NumberButton(number, ProviderBadge::colorFor(kind));
        copy->setObjectName(QStringLiteral("payQrNumber-") + kind);
        connect(copy, &QAbstractButton::clicked, this, [this, number] {
            if (platform::clipboard().setText(number)) showMessageBar(this, zamo::tr("Copied"));
        });
        column->addWidget(copy, 0, Qt::AlignHCenter);
    }
    const QString name = payQrText(codes, kind, QStringLiteral("name"));
    if (!name.isEmpty()) {
        auto* label =
            themeLabel(QStringLiteral("payQrName-") + kind, name, mutedTextColor, 15, 500);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
    return page;
}

int PayByQrPage::pageCount() const {
    return providers_->count();
}

// Dots, arrow keys, swipes and rebuilds come through here. A page outside the range is ignored, so
// callers pass page_ + 1 or page_ - 1 unchecked and the ends do not wrap.
void PayByQrPage::setPage(int page) {
    if (page < 0 || page >= providers_->count()) return;
    page_ = page;
    providers_->setCurrentIndex(page);
    // A click toggles a checkable button before its handler runs, so a click on the current dot
    // would clear it; setting the dots again restores it. They are matched by name, not position,
    // because dots waiting for deleteLater can still be among the children.
    const QList<PageDot*> dots = dots_->findChildren<PageDot*>();
    for (PageDot* dot : dots)
        dot->setChecked(dot->objectName() == QStringLiteral("payQrDot-") + shown_.value(page));
}

// Brings the widgets in line with the watch. While nothing is picked it stops after the smaller
// payments, so the texts of the hidden picked state may be old; the call that shows that state
// also rewrites them.
void PayByQrPage::render() {
    const std::optional<PayQrCodes>& codes = watch_->qrCodes();
    area_->setCurrentIndex(!codes ? 0 : shown_.isEmpty() ? 1 : 2);
    dots_->setVisible(shown_.size() > 1);

    const std::optional<QJsonObject>& picked = watch_->picked();
    const bool saving = watch_->isSaving();
    waiting_->setVisible(!picked);
    picked_->setVisible(bool(picked));
    if (myCodes_) myCodes_->setEnabled(!picked && !saving);
    if (!picked) {
        renderSmaller();
        return;
    }
    const qint64 amount = intOf(*picked, QStringLiteral("amount_santim"));
    paid_->setText(zamo::tr("Paid {amount}", {{"amount", formatSantim(amount)}}));
    QString detail = ProviderBadge::nameFor(textOf(*picked, QStringLiteral("provider"))) +
                     QStringLiteral(" · ") + payerOf(*picked);
    if (const qint64 tip = payByQrTip(*picked, watch_->sale().bill); tip > 0)
        detail += QStringLiteral(" · ") + zamo::tr("Tip {amount}", {{"amount", formatSantim(tip)}});
    pickedDetail_->setText(detail);
    // Reads "Save sale (3)" for a countdown of 3. While saving, the number gives way to the
    // progress text and both buttons go off, so a second press does nothing.
    const QString saveText =
        saving ? zamo::tr("Saving…")
               : zamo::tr("Save sale") + QStringLiteral(" (%1)").arg(watch_->countdown());
    save_->setText(saveText);
    save_->setAccessibleName(saveText);
    save_->setEnabled(!saving);
    notThis_->setEnabled(!saving);
}

// Rebuilds the rows when the list of ids has changed, in content or order: from 4 to 4, 7 both
// rows are made anew, while the same ids again return early. That keeps the rows, and a button's
// focus, across redraws that do not concern them.
void PayByQrPage::renderSmaller() {
    QList<qint64> ids;
    for (const QJsonObject& payment : watch_->smaller())
        ids << intOf(payment, QStringLiteral("id"));
    if (ids == smallerShown_) return;
    smallerShown_ = ids;
    while (QLayoutItem* item = smallerRows_->takeAt(0)) {
        // Out of the layout, the old row is still a child of the panel until deleteLater acts;
        // hidden, it does not show among the new rows.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (const QJsonObject& payment : watch_->smaller()) {
        const QString id = QString::number(intOf(payment, QStringLiteral("id")));
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("smallerPayment-") + id);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* warn = new IconView(QStringLiteral("info"), warningColor(), 20);
        markDecorative(warn);
        line->addWidget(warn);
        line->addWidget(
            themeLabel(
                QStringLiteral("smallerText-") + id,
                zamo::tr("{amount} arrived from {name}: less than the bill",
                         {{"amount", formatSantim(intOf(payment, QStringLiteral("amount_santim")))},
                          {"name", payerOf(payment)}}),
                textColor, 14, 400),
            1);
        auto* use = styledButton(QStringLiteral("useIt-") + id, zamo::tr("Use it"), "text");
        connect(use, &QPushButton::clicked, watch_,
                [this, payment] { watch_->pickPayment(payment); });
        line->addWidget(use);
        smallerRows_->addWidget(row);
    }
}

QCoro::Task<> PayByQrPage::openMyQrCodes() {
    // The title bar button is off while a payment is picked or saved, but the empty state's button
    // stays enabled, so the check is needed here too.
    if (!owner_ || watch_->picked() || watch_->isSaving()) co_return;
    // The coroutine's own copy of the flag outlives the page, which may be destroyed during the
    // wait; after the wait no member may be touched until the flag has been read.
    const std::shared_ptr<bool> alive = alive_;
    // Nothing is picked while the owner is away from this page.
    watch_->pause();
    co_await home_.openSectionPage(PayQrCodesPage::title(), new PayQrCodesPage);
    if (!*alive) co_return;
    Q_EMIT myQrCodesEnded();
    co_await watch_->startPayByQrWatch();
}

// Right goes forward and Left back. Both keys are used up here even at the first or last page;
// others go on to QWidget.
void PayByQrPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        setPage(page_ + (event->key() == Qt::Key_Right ? 1 : -1));
        return;
    }
    QWidget::keyPressEvent(event);
}

bool PayByQrPage::eventFilter(QObject* watched, QEvent* event) {
    // A swipe across the codes turns the page.
    if (watched == providers_) {
        if (event->type() == QEvent::MouseButtonPress) {
            pressX_ = static_cast<QMouseEvent*>(event)->position().toPoint().x();
        } else if (event->type() == QEvent::MouseButtonRelease && pressX_ >= 0) {
            // Negative means a move to the left: pressed at 200 and released at 150 gives -50 and
            // turns to the next page, while -39 does nothing.
            const int dx = static_cast<QMouseEvent*>(event)->position().toPoint().x() - pressX_;
            pressX_ = -1;
            if (dx <= -kSwipePx) setPage(page_ + 1);
            if (dx >= kSwipePx) setPage(page_ - 1);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Without a navigator for `context` nothing is created and the task ends at once. Otherwise the
// page takes over the sale and the delivery, and sits in a section that is given its title and bar
// action.
QCoro::Task<> openPayByQrPage(HomeContext& home, QWidget* context, PayByQrSale sale,
                              PayByQrWatch::Delivery saved) {
    Navigator* nav = Navigator::of(context);
    if (!nav) co_return;
    auto* page = new PayByQrPage(home, std::move(sale), std::move(saved));
    auto* section = new SectionPage(PayByQrPage::title(), page);
    if (QWidget* action = page->barAction()) section->addBarAction(action);
    QPointer<Navigator> navigator(nav);
    // With the section as context the connection ends with it, and the QPointer covers a navigator
    // that is gone before the signal comes.
    QObject::connect(page, &PayByQrPage::closeRequested, section, [navigator, section] {
        if (navigator) navigator->popPage(section);
    });
    co_await nav->pushAndWait(section, QStringLiteral("payByQr"));
}

}  // namespace zamo
