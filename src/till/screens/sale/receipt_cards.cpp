/*
 * Builds the two receipt cards of a sale as fresh widgets from the values passed in. Nothing is
 * kept between calls, so a changed scan, check or bill needs a new card from the caller. For the
 * second card, previewTone and previewCardText decide the tone and the wording, while the code
 * here decides the colours, the order of the parts and which of them appear. The tone reaches the
 * panel and the message through toneColor, so both carry the same colour.
 */
#include "till/screens/sale/receipt_cards.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/app_card.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/icons.h"
#include "core/ui/theme_label.h"
#include "till/sale/receipt_preview.h"

namespace zamo {

namespace {

QColor toneColor(PreviewTone tone) {
    switch (tone) {
        case PreviewTone::Used:
            return dangerColor();
        case PreviewTone::Problem:
            return warningColor();
        // Accent leaves the switch for the return at the end, which also gives a value outside the
        // listed tones a colour.
        case PreviewTone::Accent:
            break;
    }
    return accentColor();
}

// A rounded panel in one colour: the colour faint behind, a little stronger around.
class TintedCard : public QWidget {
public:
    TintedCard(std::function<QColor()> color, QWidget* parent = nullptr)
        : QWidget(parent), color_(std::move(color)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The colour is asked for at each paint and not stored, so a repaint after a theme change
        // already uses the new one.
        const QColor c = color_();
        p.setPen(QPen(colorWithOpacity(c, 0.35), 1));
        p.setBrush(colorWithOpacity(c, 0.08));
        // A 1 pixel pen is centred on its path, so the path is moved in by half a pixel. On a card
        // 100 wide it runs from 0.5 to 99.5 and the line fills the outermost pixels; on the bare
        // rect half of it would be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }

private:
    std::function<QColor()> color_;
};

}  // namespace

// The card is returned without a parent, so the caller has to place it or delete it. Only the
// presence of `scanned` counts as a scan: an empty string inside it still gives the check mark and
// the "Scanned" lines.
QWidget* receiptCard(const std::optional<QString>& scanned, bool hasSelection,
                     std::function<void()> scan) {
    auto* inside = new QWidget;
    auto* row = new QHBoxLayout(inside);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    auto* picture = scanned ? new IconView(QStringLiteral("check"), accentColor(), 30)
                            : new IconView(QStringLiteral("qr_code"), mutedTextColor(), 30);
    markDecorative(picture);
    // Aligned to the top, the picture stays beside the title when the line below wraps and the row
    // grows taller.
    row->addWidget(picture, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    const QString title =
        scanned ? receiptKindLabel(*scanned) : zamo::tr("Tap to scan the receipt QR");
    // clang-format off
    const QString line = !scanned ? zamo::tr("Works without internet too: the payment is checked when it is back.")
                         : hasSelection ? zamo::tr("Scanned. Tap to scan again.")
                                        : zamo::tr("Scanned. Now choose the person and the service above, then Save.");
    // clang-format on
    texts->addWidget(themeLabel(QStringLiteral("receiptCardTitle"), title, textColor, 16, 700));
    texts->addWidget(themeLabel(QStringLiteral("receiptCardLine"), line, mutedTextColor, 14, 400));
    row->addLayout(texts, 1);

    auto* card = new AppCard(inside);
    card->setObjectName(QStringLiteral("receiptCard"));
    // The picture is marked decorative, so the state of the scan has to be in words: the same
    // title and line that are shown become the name and description for assistive technology.
    card->setAccessibleName(title);
    card->setAccessibleDescription(line);
    card->setOnTap(std::move(scan));
    return card;
}

// A running check comes first: while `reading` is true, a preview passed along is ignored. With
// neither a check nor a preview the result is null, so the caller must test it before adding it to
// a layout.
QWidget* previewCard(bool reading, const std::optional<QJsonObject>& preview, qint64 bill) {
    if (reading) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("previewReading"));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(4, 4, 4, 4);
        row->addWidget(new BusySpinner(20));
        row->addWidget(themeLabel(QStringLiteral("previewReadingText"),
                                  zamo::tr("Reading the receipt…"), mutedTextColor, 14, 500),
                       1);
        return box;
    }
    if (!preview) return nullptr;

    const PreviewTone tone = previewTone(*preview);
    const PreviewCardText text = previewCardText(*preview, bill);
    // The tone is captured by value because the card paints long after this call, and its locals,
    // are gone.
    auto* card = new TintedCard([tone] { return toneColor(tone); });
    card->setObjectName(QStringLiteral("previewCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    // An empty part gets no label at all, because an empty label would still take its place and
    // the 6 pixels of spacing in the column.
    if (!text.amount.isEmpty()) {
        // Just the Used tone turns the amount itself to the danger colour. With Problem the amount
        // keeps the text colour, and the panel and the message carry the warning.
        const bool used = tone == PreviewTone::Used;
        column->addWidget(themeLabel(QStringLiteral("previewAmount"), text.amount,
                                     used ? ThemeLabel::ColorFn([] { return dangerColor(); })
                                          : ThemeLabel::ColorFn(textColor),
                                     28, 800));
    }
    for (const QString& detail : text.details)
        column->addWidget(themeLabel(QStringLiteral("previewDetail"), detail, textColor, 14, 400));
    if (!text.message.isEmpty())
        column->addWidget(themeLabel(
            QStringLiteral("previewMessage"), text.message, [tone] { return toneColor(tone); }, 14,
            600));
    for (const QString& warning : text.warnings)
        column->addWidget(themeLabel(
            QStringLiteral("previewWarning"), warning, [] { return warningColor(); }, 13, 400));
    // Here the colour follows the bill and not the tone: a short amount shows in the danger colour
    // even on a card whose tone is Accent. Both branches are wrapped in ColorFn to give the
    // conditional one type.
    if (!text.billLine.isEmpty())
        column->addWidget(themeLabel(QStringLiteral("previewBillLine"), text.billLine,
                                     text.billShort
                                         ? ThemeLabel::ColorFn([] { return dangerColor(); })
                                         : ThemeLabel::ColorFn(accentColor),
                                     14, 700));
    return card;
}

}  // namespace zamo
