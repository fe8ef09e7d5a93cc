/*
 * Builds one card for each provider, fills the cards from a GET of /shop/pay-qr and sends each
 * change as a PUT to the same path. Both replies end up in codes_, and showCodes() turns that into
 * what is visible: the spinner while it is empty, then the list and its previews. The load, the
 * save and the previews are coroutines on the interface thread. Each keeps its own copy of alive_
 * and looks at it after a wait, before touching the page again. saving_ is shared by all the
 * cards, so one save runs its request at a time.
 */
#include "till/screens/payqr/pay_qr_codes_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/photos/photo_upload.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/buttons.h"
#include "core/ui/form_field.h"
#include "core/ui/icons.h"
#include "core/ui/loading_column.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "till/payqr/qr_picture.h"
#include "till/screens/provider_badge.h"

namespace zamo {
namespace {

constexpr int previewSide = 120;

// Every kind but "cbe" takes Telebirr's colour, while ProviderBadge::colorFor gives every word but
// "telebirr" CBE's. The two agree on "cbe" and "telebirr"; a third kind would need a branch in
// both.
QColor providerColor(const QString& kind) {
    return kind == QLatin1String("cbe") ? cbeColor() : telebirrColor();
}

// Prefixes the kind so that the same part has a different object name on each card: "cbe" and
// "Number" give "cbeNumber".
QString partName(const QString& kind, const char* part) {
    return kind + QLatin1String(part);
}

}  // namespace

// The cards have to exist before the last two calls, which look them up in cards_ by kind. The
// load is started and not awaited, so the constructor returns while the reply is still on its way.
PayQrCodesPage::PayQrCodesPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("payQrCodes"));
    const LoadingColumn parts = addLoadingColumn(this);
    spinner_ = parts.spinner;
    list_ = parts.list;
    QVBoxLayout* column = parts.column;
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(14);
    rows->addWidget(themeLabel(
        QStringLiteral("payQrIntro"),
        zamo::tr(
            "In the Telebirr app (and the CBE app) open \"My QR\" or \"Receive\", take a screenshot, and add it here. Customers scan it from your till; the payment arrives in the Inbox and the sale is saved by itself."),
        mutedTextColor, 14, 400));
    for (const QString& kind : payQrProviders()) rows->addWidget(providerCard(kind));
    rows->addStretch();
    QWidget* current = nullptr;
    replaceColumnContent(column, current, content);
    // codes_ is still empty here, so this shows the spinner and hides the list until the load
    // succeeds.
    showCodes();
    loadPayQrCodes();
}

// Coroutines still waiting hold the flag through their own shared pointer, so they can read false
// from it after the page is gone.
PayQrCodesPage::~PayQrCodesPage() {
    *alive_ = false;
}

QString PayQrCodesPage::title() {
    return zamo::tr("My QR codes");
}

// Fills a local Card while it builds the widgets and stores a copy of it in cards_. The Card holds
// plain pointers and owns nothing; the widgets belong to their Qt parents.
QWidget* PayQrCodesPage::providerCard(const QString& kind) {
    Card card;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const QColor colour = providerColor(kind);
    column->addWidget(themeLabel(
        partName(kind, "Label"), ProviderBadge::nameFor(kind), [colour] { return colour; }, 17,
        800));

    auto* pictureRow = new QHBoxLayout;
    pictureRow->setSpacing(14);
    card.preview = new QLabel;
    card.preview->setObjectName(partName(kind, "Preview"));
    card.preview->setAccessibleName(zamo::tr("QR code picture"));
    card.preview->setFixedSize(previewSide, previewSide);
    card.preview->setAlignment(Qt::AlignCenter);
    card.preview->setStyleSheet(
        QStringLiteral("QLabel { border: 1px solid %1; border-radius: 6px; }")
            .arg(lineColor().name()));
    pictureRow->addWidget(card.preview);
    auto* choose =
        styledButton(partName(kind, "ChoosePhoto"), zamo::tr("Choose the QR photo"), "secondary");
    // The two flags are remove and choosePicture, in that order. Choosing a photo is a full save:
    // the number and name in the fields go with the picture.
    connect(choose, &QPushButton::clicked, this,
            [this, kind] { savePayQrCode(kind, false, true); });
    pictureRow->addWidget(choose, 0, Qt::AlignVCenter);
    pictureRow->addStretch();
    column->addLayout(pictureRow);

    card.number = formField(partName(kind, "Number"),
                            kind == QLatin1String("cbe") ? zamo::tr("CBE account number")
                                                         : zamo::tr("Telebirr phone number"),
                            {});
    // A hint for input methods such as an on-screen keyboard; it does not filter what a hardware
    // keyboard types.
    card.number->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(card.number);
    card.name = formField(partName(kind, "Name"), zamo::tr("Name customers see when they pay"), {});
    column->addWidget(card.name);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* remove = styledButton(partName(kind, "Remove"), zamo::tr("Remove"), "text");
    connect(remove, &QPushButton::clicked, this,
            [this, kind] { savePayQrCode(kind, true, false); });
    auto* save = styledButton(partName(kind, "Save"), zamo::tr("Save"), "primary");
    connect(save, &QPushButton::clicked, this, [this, kind] { savePayQrCode(kind, false, false); });
    actions->addWidget(remove);
    actions->addWidget(save);
    column->addLayout(actions);

    // Has to come before the insert, because the hash keeps a copy: a button added to the local
    // Card later would not be switched off during a save.
    card.buttons = {choose, remove, save};
    cards_.insert(kind, card);
    auto* framed = new AppCard(body);
    framed->setObjectName(partName(kind, "Card"));
    return framed;
}

// Fills the fields and then the previews from one reply. On failure codes_ stays empty, so the
// list stays hidden behind the spinner. loaded() follows success and failure alike, but not when
// the page was destroyed during the wait.
QCoro::Task<> PayQrCodesPage::loadPayQrCodes() {
    const std::shared_ptr<bool> alive = alive_;
    try {
        const QJsonValue reply = co_await api().apiGet(QStringLiteral("/shop/pay-qr"));
        if (!*alive) co_return;
        const PayQrCodes codes = reply.toObject();
        for (const QString& kind : payQrProviders()) {
            // Overwrites whatever stands in the fields. On the first load nobody can have typed
            // there, since the list is hidden until showCodes() below.
            cards_[kind].number->setText(payQrText(codes, kind, QStringLiteral("number")));
            cards_[kind].name->setText(payQrText(codes, kind, QStringLiteral("name")));
        }
        codes_ = codes;
        showCodes();
    } catch (const std::exception& e) {
        if (!*alive) co_return;
        // The spinner stays until the page is opened again.
        showErrorSnack(this, e);
    }
    Q_EMIT loaded();
}

// Picks a picture if asked, reads the fields, sends them and takes the reply as the new state.
// kind is passed by value because the coroutine uses it after its waits, when a caller's string
// may be gone.
QCoro::Task<> PayQrCodesPage::savePayQrCode(QString kind, bool remove, bool choosePicture) {
    // A call during a running save, or for a kind without a card, ends here without actionEnded().
    if (saving_ || !cards_.contains(kind)) co_return;
    const std::shared_ptr<bool> alive = alive_;
    PayQrSave save{kind, remove, {}, {}, {}};
    if (choosePicture) {
        // No limit is asked of the picker: the shrink for upload is the only reduction.
        save.picture = co_await pickPhotoForUpload(
            this, ImagePickOptions{.maxWidth = std::numeric_limits<int>::max(),
                                   .maxHeight = std::numeric_limits<int>::max(),
                                   .quality = 100});
        if (!*alive) co_return;
        // A cancelled pick ends before saving_ is set, so there are no buttons to switch back on.
        if (!save.picture) {
            Q_EMIT actionEnded();
            co_return;
        }
    }
    save.number = cards_[kind].number->text();
    save.name = cards_[kind].name->text();
    saving_ = true;
    showButtons();
    try {
        const QJsonValue reply =
            co_await api().apiPut(QStringLiteral("/shop/pay-qr"), payQrSaveBody(save));
        if (!*alive) co_return;
        // The reply replaces the codes of all the providers, not just this one, which is why
        // showCodes() then redraws every preview.
        codes_ = reply.toObject();
        // After a removal the fields are emptied here; after any other save they keep the text as
        // typed and are not refilled from the reply.
        if (remove) {
            cards_[kind].number->clear();
            cards_[kind].name->clear();
        }
        showCodes();
        showMessageBar(this, zamo::tr("Saved"));
    } catch (const std::exception& e) {
        if (!*alive) co_return;
        showErrorSnack(this, e);
    }
    // Reached after success and failure, so a failed save gives the buttons back for another try.
    // The showCodes() above ran with saving_ still set and left them disabled.
    saving_ = false;
    showButtons();
    Q_EMIT actionEnded();
}

// Can be called at any time. Once codes_ holds a value it is never emptied again, so the spinner
// does not come back during a save.
void PayQrCodesPage::showCodes() {
    spinner_->setVisible(!codes_);
    list_->setVisible(bool(codes_));
    if (codes_)
        for (const QString& kind : payQrProviders()) showPreview(kind);
    showButtons();
}

// Switches the buttons of every card, because saving_ covers the whole page.
void PayQrCodesPage::showButtons() {
    for (const Card& card : std::as_const(cards_))
        for (QPushButton* button : card.buttons) button->setEnabled(!saving_);
}

// Draws the placeholder icon first and replaces it only if a picture arrives. The address being
// fetched is kept on the label itself, as the mark by which a late answer is recognised. An answer
// dropped for that reason emits no previewShown().
QCoro::Task<> PayQrCodesPage::showPreview(QString kind) {
    QLabel* preview = cards_[kind].preview;
    const std::shared_ptr<bool> alive = alive_;
    const std::optional<QString> path = codes_ ? payQrPhotoPath(*codes_, kind) : std::nullopt;
    const std::optional<QString> address = api().photoUrl(path, false);
    preview->setProperty("photoAddress", address.value_or(QString()));
    preview->setProperty("showsPhoto", false);
    preview->setPixmap(
        iconPixmap(QStringLiteral("qr_code"), mutedTextColor(), 56, devicePixelRatioF()));
    if (!address) {
        Q_EMIT previewShown(kind);
        co_return;
    }
    // Only a web address is fetched, and no token goes with it.
    QPixmap picture = QPixmap::fromImage(co_await fetchQrPicture(*address));
    // A later reply (another save) may have named another picture meanwhile.
    if (!*alive || preview->property("photoAddress").toString() != *address) co_return;
    // A null picture leaves the placeholder in place and showsPhoto false; previewShown() is
    // emitted all the same.
    if (!picture.isNull()) {
        picture.setDevicePixelRatio(devicePixelRatioF());
        // The target size is in device pixels: at a ratio of 2 the 120 side becomes 240, less 8
        // makes 232. The 8 leaves a margin inside the border, and the smaller side follows the
        // picture's proportions.
        preview->setPixmap(picture.scaled(preview->size() * devicePixelRatioF() - QSize(8, 8),
                                          Qt::KeepAspectRatio, Qt::SmoothTransformation));
        preview->setProperty("showsPhoto", true);
    }
    Q_EMIT previewShown(kind);
}

}  // namespace zamo
