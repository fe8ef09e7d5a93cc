/*
 * Paints the small widgets the report pages share and starts their downloads. downloadButtons
 * builds a pair of tinted buttons whose clicks pass a file kind to the caller's function;
 * openDownload takes a server reply and hands its link to the browser. The buttons, the sold items
 * list and the gradient panel draw themselves in paintEvent, so their sizes and positions are
 * worked out by hand here, not by a layout.
 */
#include "money/screens/reports/report_widgets.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/platform/url_opener.h"
#include "core/theme/theme_controller.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "money/profit_prices.h"

namespace zamo {

namespace {

constexpr int kRowHeight = 40;
constexpr int kIconSize = 20;

}  // namespace

TintButton::TintButton(const QString& objectName, const QString& text, const QString& iconName,
                       QColor color, bool filled, QWidget* parent)
    : QAbstractButton(parent),
      iconName_(iconName),
      color_(color),
      filled_(filled),
      spinner_(new BusySpinner(kIconSize, this)) {
    setObjectName(objectName);
    setText(text);
    setAccessibleName(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(48);
    spinner_->hide();
}

// Changes only the look: the spinner takes the icon's place, while clicks are still governed by
// setEnabled.
void TintButton::setBusy(bool busy) {
    busy_ = busy;
    spinner_->setVisible(busy);
    update();
}

QSize TintButton::sizeHint() const {
    // The 48 added to the width covers the 8 pixel gap between icon and text plus 20 at either
    // side: a text 60 wide asks for 128.
    return {fontMetrics().horizontalAdvance(text()) + kIconSize + 48, 48};
}

void TintButton::resizeEvent(QResizeEvent*) {
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int left = (width() - textWidth - kIconSize - 8) / 2;
    // No layout manages the spinner, so it has to be placed again whenever the button changes
    // size.
    spinner_->move(left, (height() - kIconSize) / 2);
}

void TintButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = isEnabled() ? color_ : colorWithOpacity(color_, 0.5);
    // The half pixel inset centres the 1 pixel outline on whole pixels; drawn on the bare rect,
    // its outer half would be cut off.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(colorWithOpacity(ink, filled_ ? 1.0 : 0.3), 1));
    p.setBrush(filled_ ? ink : colorWithOpacity(ink, 0.08));
    p.drawRoundedRect(box, 12, 12);
    if (hasFocus()) {
        p.setPen(QPen(accentColor(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 11, 11);
    }
    const QColor textInk = filled_ ? QColor(Qt::white) : ink;
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    const int textWidth = QFontMetrics(f).horizontalAdvance(text());
    // Icon, gap and text are centred as one block. At width 200 with a bold text 60 wide, left is
    // (200 - 60 - 20 - 8) / 2 = 56 and the text starts at 84. The icon's room is kept while busy,
    // so the text does not jump.
    const int left = (width() - textWidth - kIconSize - 8) / 2;
    if (!busy_)
        p.drawPixmap(left, (height() - kIconSize) / 2,
                     zamo::icon(iconName_, textInk, kIconSize).pixmap(kIconSize, kIconSize));
    p.setPen(textInk);
    p.drawText(QRect(left + kIconSize + 8, 0, textWidth + 2, height()), Qt::AlignVCenter, text());
}

SoldItemsList::SoldItemsList(const QJsonArray& items, QWidget* parent)
    : QWidget(parent), items_(items) {
    setObjectName(QStringLiteral("soldItems"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The height depends on the row count alone, so the width passed is irrelevant: three items
    // give 120, none gives 0.
    setFixedHeight(heightForWidth(0));
}

// paintEvent draws the same three values piece by piece without calling this, so a change of
// format has to be made in both.
QString SoldItemsList::rowText(int row) const {
    const QJsonObject item = items_.at(row).toObject();
    return textOf(item, QStringLiteral("name")) + QStringLiteral(" ×") +
           QString::number(intOf(item, QStringLiteral("qty"))) + QStringLiteral("   ") +
           formatSantim(intOf(item, QStringLiteral("santim")));
}

int SoldItemsList::heightForWidth(int) const {
    return int(items_.size()) * kRowHeight;
}

QSize SoldItemsList::sizeHint() const {
    return {320, heightForWidth(0)};
}

void SoldItemsList::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Only rows touching the exposed area are drawn, which keeps long lists cheap to scroll. An
    // area from y 85 to 199 covers rows 2 to 4, cut to the last item. With no items last is -1 and
    // the loop does not run.
    const int first = std::max(0, event->rect().top() / kRowHeight);
    const int last = std::min(int(items_.size()) - 1, event->rect().bottom() / kRowHeight);
    QFont plain = font();
    QFont bold = font();
    bold.setBold(true);
    for (int i = first; i <= last; ++i) {
        const QJsonObject item = items_.at(i).toObject();
        const QRect row(0, i * kRowHeight, width(), kRowHeight);
        if (i > 0) {
            p.setPen(QPen(lineColor(), 1));
            p.drawLine(row.topLeft(), row.topRight());
        }
        const QString amount = formatSantim(intOf(item, QStringLiteral("santim")));
        const QString qty = QStringLiteral("×") +
                            QString::number(intOf(item, QStringLiteral("qty"))) +
                            QStringLiteral("   ");
        // The painter's metrics follow its current font, so each width is measured after its own
        // setFont.
        p.setFont(bold);
        const int amountWidth = p.fontMetrics().horizontalAdvance(amount);
        p.setPen(textColor());
        p.drawText(row.adjusted(0, 0, 0, 0), Qt::AlignRight | Qt::AlignVCenter, amount);
        p.setFont(plain);
        const int qtyWidth = p.fontMetrics().horizontalAdvance(qty);
        p.setPen(mutedTextColor());
        p.drawText(row.adjusted(0, 0, -amountWidth, 0), Qt::AlignRight | Qt::AlignVCenter, qty);
        p.setPen(textColor());
        // Amount and quantity are placed from the right first and the name gets what remains,
        // shortened with an ellipsis. At width 320, with an amount of 70 and a quantity of 40, the
        // name has 202.
        const QRect nameRect = row.adjusted(0, 0, -amountWidth - qtyWidth - 8, 0);
        p.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(textOf(item, QStringLiteral("name")), Qt::ElideRight,
                                              nameRect.width()));
    }
}

// The file itself is not fetched here: the path from the reply is made absolute against the API's
// address and passed to the browser. The success message therefore means that the link was opened,
// not that the download has finished.
void openDownload(QWidget* context, const QJsonObject& reply) {
    const std::optional<QString> path = exportPath(reply);
    if (!path)
        showErrorSnack(context, zamo::tr("The server sent a link this app does not open"));
    else if (openExternalUrl(QUrl(api().absoluteUrl(*path))))
        showMessageBar(context,
                       zamo::tr("Downloading… the file will be in your Downloads folder."));
    else
        showErrorSnack(context, zamo::tr("Could not open the browser to download the file"));
}

void GradientPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The corners outside this path are left unpainted, so whatever lies behind the panel shows
    // there.
    path.addRoundedRect(QRectF(rect()), 20, 20);
    p.fillPath(path, brandGradient(QRectF(rect())));
}

// An empty `exporting` enables both buttons. "pdf" or "xlsx" disables both, so a second export
// cannot be started from them, and shows the spinner on the matching one. The value is read once,
// so a later change needs new buttons or calls on the existing ones. The returned layout has no
// parent; the caller has to add it to one.
QHBoxLayout* downloadButtons(const DownloadButtonsLook& look, const QString& exporting,
                             QObject* owner, std::function<void(QString kind)> run) {
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* pdf = new TintButton(look.pdfName, QStringLiteral("PDF"), QStringLiteral("download"),
                               look.pdfColor, look.pdfFilled);
    auto* xlsx = new TintButton(look.excelName, QStringLiteral("Excel"), QStringLiteral("grid"),
                                look.excelColor);
    for (auto [button, kind] : {std::pair{pdf, "pdf"}, std::pair{xlsx, "xlsx"}}) {
        const QString k = QString::fromLatin1(kind);
        button->setEnabled(exporting.isEmpty());
        button->setBusy(exporting == k);
        // `run` and `k` are copied because the click comes after this function has returned. With
        // `owner` as context, the connection ends when that object is destroyed.
        QObject::connect(button, &QAbstractButton::clicked, owner, [run, k] { run(k); });
        buttons->addWidget(button, 1);
    }
    return buttons;
}

}  // namespace zamo
