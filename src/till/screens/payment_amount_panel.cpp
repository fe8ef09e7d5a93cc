/*
 * Draws the payment bar from one set of inputs and hands taps back to its owner's callbacks. The
 * constructor builds the widgets and connects them once; setInputs then stores the new inputs,
 * works out the status from bill, paid and hint, and refreshes texts, visibility and enabled
 * state. The click handlers look the callbacks up in the stored inputs, so a setInputs call swaps
 * what a tap does without reconnecting. The status tone is kept because the label's colour
 * function reads it.
 */
#include "till/screens/payment_amount_panel.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/i18n/money_format.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accent_icon.h"
#include "core/ui/buttons.h"
#include "core/ui/icons.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

// Height in px of the shadow strip; the layout's top margin and paintEvent share it, so the
// contents start 12 px below the strip.
constexpr int kShadow = 8;

// The amount as a button: with Pay by QR offered, a tap on the figures runs it too.
class AmountBlock : public QAbstractButton {
public:
    explicit AmountBlock(QWidget* parent = nullptr) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("paymentAmount"));
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    // QAbstractButton leaves this pure virtual; the block draws nothing itself, and its two child
    // labels supply the figures.
    void paintEvent(QPaintEvent*) override {}
};

}  // namespace

PaymentAmountPanel::PaymentAmountPanel(QWidget* parent)
    : QWidget(parent),
      amount_(new AmountBlock),
      figure_(themeLabel(QStringLiteral("paymentFigure"), QString(), textColor, 22, 800)),
      status_(themeLabel(
          QStringLiteral("paymentStatus"), QString(),
          [this] {
              // tone_ is declared before status_, so it already holds Muted if this function runs
              // while the label is being built.
              switch (tone_) {
                  case PaymentTone::Short:
                      return dangerColor();
                  case PaymentTone::Good:
                      return accentColor();
                  case PaymentTone::Muted:
                      break;
              }
              return mutedTextColor();
          },
          13, 600)),
      payByQr_(new QToolButton),
      save_(styledButton(QStringLiteral("paymentSave"), QString(), "primary")) {
    setObjectName(QStringLiteral("paymentPanel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12 + kShadow, 16, 12);
    row->setSpacing(12);

    auto* block = new QVBoxLayout(amount_);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(2);
    figure_->setWordWrap(false);
    // Both labels let the mouse through, so a tap on the text lands on the block and counts as its
    // click.
    figure_->setAttribute(Qt::WA_TransparentForMouseEvents);
    status_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Room for two lines and 2 px more: a line spacing of 17 gives 36.
    status_->setMaximumHeight(QFontMetrics(status_->font()).lineSpacing() * 2 + 2);
    block->addWidget(figure_);
    block->addWidget(status_);
    amount_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(amount_, &QAbstractButton::clicked, this, [this] {
        if (in_.payByQr) in_.payByQr();
    });
    row->addWidget(amount_, 1);

    payByQr_->setObjectName(QStringLiteral("payByQr"));
    payByQr_->setToolTip(zamo::tr("Pay by QR"));
    payByQr_->setAccessibleName(payByQr_->toolTip());
    setAccentIcon(payByQr_, QStringLiteral("qr_code"), 26);
    payByQr_->setIconSize(QSize(26, 26));
    payByQr_->setFixedSize(52, 52);
    payByQr_->setProperty("kind", "secondary");
    payByQr_->setCursor(Qt::PointingHandCursor);
    connect(payByQr_, &QToolButton::clicked, this, [this] {
        if (in_.payByQr) in_.payByQr();
    });
    row->addWidget(payByQr_);

    save_->setMinimumSize(140, 52);
    connect(save_, &QPushButton::clicked, this, [this] {
        if (in_.save) in_.save();
    });
    row->addWidget(save_);

    // An empty set gives the bar a defined first state: Pay by QR hidden, the save button off.
    setInputs({});
}

void PaymentAmountPanel::setInputs(PaymentAmountInputs inputs) {
    in_ = std::move(inputs);
    const PaymentStatus status = paymentStatus(in_.bill, in_.paid, in_.hint);
    tone_ = status.tone;
    const QString figure = formatSantim(paymentFigure(in_.bill, in_.paid));
    figure_->setText(figure);
    status_->setText(status.text);
    status_->setVisible(!status.text.isEmpty());
    status_->setToolTip(status.text);  // the whole line where two lines cut it
    const bool qr = bool(in_.payByQr);
    amount_->setFocusPolicy(Qt::NoFocus);
    // Without a Pay by QR callback the block is disabled, so a tap on the figures does nothing.
    amount_->setEnabled(qr);
    amount_->setCursor(qr ? Qt::PointingHandCursor : Qt::ArrowCursor);
    amount_->setAccessibleName(status.text.isEmpty() ? figure
                                                     : zamo::joinList({figure, status.text}));
    payByQr_->setVisible(qr);
    save_->setText(in_.saveLabel);
    save_->setAccessibleName(in_.saveLabel);
    save_->setEnabled(bool(in_.save));
    update();
}

void PaymentAmountPanel::paintEvent(QPaintEvent*) {
    // A raised bar: its card colour under a soft shadow along the top edge.
    QPainter p(this);
    QLinearGradient shade(0, 0, 0, kShadow);
    shade.setColorAt(0, Qt::transparent);
    shade.setColorAt(1, colorWithOpacity(Qt::black, (isDarkTheme() ? 90 : 28) / 255.0));
    p.fillRect(QRect(0, 0, width(), kShadow), shade);
    // Starts below the strip, since a fill of the whole rect would cover the shadow.
    p.fillRect(rect().adjusted(0, kShadow, 0, 0), cardColor());
}

}  // namespace zamo
