/*
 * Lists the items that have no photo and offers three ways to fill them: all at once from the
 * library, one after another, or a single card. The page is drawn from reply_, the last accepted
 * answer of loadMissingPhotos(), and each of the three ways leads back to that load instead of
 * changing the list itself. busy_ covers only the library fill and disables both buttons when
 * render() runs. Each coroutine checks its QPointer after a wait before it touches the page again.
 */
#include "items/screens/find_photos_page.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accent_icon.h"
#include "core/ui/app_card.h"
#include "core/ui/app_fonts.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "items/screens/page_parts.h"
#include "items/screens/photo_finder_page.h"

namespace zamo {

namespace {

// One opener shared by all pages, empty until it is set. Keeping it inside the function means it
// is built on first use, whatever the order of static initialisation.
FindPhotosPage::FinderOpener& finderOpener() {
    static FindPhotosPage::FinderOpener opener;
    return opener;
}

QCoro::Task<bool> openFinder(QWidget* context, QJsonObject item) {
    // An empty opener means the usual photo finder, so setting an empty function brings that back.
    if (finderOpener()) co_return co_await finderOpener()(context, std::move(item));
    co_return co_await openPhotoFinder(context, std::move(item));
}

}  // namespace

void FindPhotosPage::setFinderOpener(FinderOpener opener) {
    finderOpener() = std::move(opener);
}

FindPhotosPage::FindPhotosPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("findPhotosPage"));
    stack_ = new QStackedLayout(this);
    stack_->addWidget(centredSpinner(this));
    // scrollingList() fills in column_, which render() uses once there is a reply.
    stack_->addWidget(scrollingList(this, &column_));
    render();
    loadMissingPhotos();
}

QCoro::Task<> FindPhotosPage::loadMissingPhotos() {
    QPointer self(this);
    // Each call takes a new number. If load 2 starts while load 1 is waiting, load 1 returns with
    // mine 1 against 2 and gives up, and its error is dropped in the same way.
    const int mine = ++loadGeneration_;
    try {
        const QJsonValue reply = co_await api().apiGet(QStringLiteral("/photo-finder/missing"));
        // Only the latest load is shown.
        if (!self || mine != loadGeneration_) co_return;
        reply_ = reply.toObject();
        render();
    } catch (const std::exception& e) {
        if (!self || mine != loadGeneration_) co_return;
        // The error is handled here and not passed on to callers that await the load; an earlier
        // reply_ stays on show.
        showErrorSnack(this, e);
    }
}

void FindPhotosPage::render() {
    stack_->setCurrentIndex(reply_ ? 1 : 0);
    if (!reply_) return;
    while (QLayoutItem* old = column_->takeAt(0)) {
        // deleteLater() and not delete, because render() can run inside the click of one of these
        // buttons: fillFromLibrary() calls it before its first wait, and the button must outlive
        // its own signal.
        if (QWidget* w = old->widget()) w->deleteLater();
        // takeAt() hands the layout item over to the caller. The stretch added at the end has no
        // widget and is removed by this line alone.
        delete old;
    }
    const QJsonArray items = listOf(*reply_, QStringLiteral("items"));
    auto* count = new QLabel(
        zamo::tr("{n} items have no photo", {{"n", QString::number(items.size())}}), this);
    count->setObjectName(QStringLiteral("findPhotosCount"));
    count->setFont(pixelFont(count->font(), 18, 700));
    column_->addWidget(count);
    const qint64 canFill = intOf(*reply_, QStringLiteral("library_can_fill"));
    // Without library pictures there is no fill button at all; while a fill runs it is shown but
    // disabled.
    if (canFill > 0) {
        QPushButton* fill = styledButton(
            QStringLiteral("findPhotosFill"),
            zamo::tr("Fill {n} from the My Zamo library", {{"n", QString::number(canFill)}}),
            "primary", this);
        fill->setIcon(zamo::icon(QStringLiteral("sparkle"), Qt::white, 20));
        fill->setEnabled(!busy_);
        connect(fill, &QPushButton::clicked, this, [this] { fillFromLibrary(); });
        column_->addWidget(fill);
    }
    if (!items.isEmpty()) {
        QPushButton* walk = styledButton(QStringLiteral("findPhotosWalk"),
                                         zamo::tr("Go through them one by one"), "secondary", this);
        setAccentIcon(walk, QStringLiteral("search"), 20);
        walk->setEnabled(!busy_);
        connect(walk, &QPushButton::clicked, this, [this] { walkMissingPhotos(); });
        column_->addWidget(walk);
    }
    for (const QJsonValue& v : items) {
        const QJsonObject item = v.toObject();
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        const bool inLibrary = flagOf(item, QStringLiteral("in_library"));
        line->addWidget(new IconView(
            inLibrary ? QStringLiteral("sparkle") : QStringLiteral("search"),
            inLibrary ? currentPalette().highlight : accentColor(), 22, 0, Qt::transparent, row));
        auto* name = new QLabel(textOf(item, QStringLiteral("name")), row);
        name->setFont(pixelFont(name->font(), 15, 600));
        line->addWidget(name, 1);
        const QString category = textOf(item, QStringLiteral("category"));
        if (!category.isEmpty()) {
            auto* label = new QLabel(category, row);
            label->setProperty("muted", true);
            line->addWidget(label);
        }
        auto* card = new AppCard(row);
        card->setObjectName(
            QStringLiteral("findPhotosItem%1").arg(intOf(item, QStringLiteral("id"))));
        card->setAccessibleName(name->text());
        // The lambda keeps its own copy of the item, so the tap does not depend on reply_, which a
        // later load replaces.
        card->setOnTap([this, item] { findOne(item); });
        column_->addWidget(card);
    }
    // Takes up the spare height, so that a short list stays at the top.
    column_->addStretch();
}

QCoro::Task<> FindPhotosPage::findOne(QJsonObject item) {
    QPointer self(this);
    const bool set = co_await openFinder(this, item);
    // Reloads only when the finder reports that a photo was set; the list would be the same
    // otherwise.
    if (self && set) co_await loadMissingPhotos();
}

QCoro::Task<> FindPhotosPage::fillFromLibrary() {
    QPointer self(this);
    busy_ = true;
    // Draws the buttons disabled before the request goes out, so a second click can't start
    // another fill.
    render();
    try {
        const QJsonValue reply =
            co_await api().apiPost(QStringLiteral("/photo-finder/fill"), QJsonObject{});
        if (!self) co_return;
        const qsizetype filled = listOf(reply.toObject(), QStringLiteral("filled")).size();
        showMessageBar(window(), zamo::tr("{n} items got a photo from the My Zamo library",
                                          {{"n", QString::number(filled)}}));
        // This load redraws the list while busy_ is still true, so the buttons stay disabled until
        // the last render() below.
        co_await loadMissingPhotos();
        if (!self) co_return;
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
    // Success and failure both end here, which is what enables the buttons again.
    busy_ = false;
    render();
}

QCoro::Task<> FindPhotosPage::walkMissingPhotos() {
    QPointer self(this);
    if (!reply_) co_return;
    // The walk goes over its own copy of the list, so a load that replaces reply_ in the meantime
    // does not disturb it.
    const QJsonArray items = listOf(*reply_, QStringLiteral("items"));
    for (const QJsonValue& v : items) {
        if (!self) co_return;
        const QJsonObject item = v.toObject();
        const bool set = co_await openFinder(this, item);
        if (!self) co_return;
        // A photo that was set leads straight to the next item; the question comes only after an
        // item left without one. With three items, setting the first opens the second at once, and
        // Stop after the second never opens the third.
        if (set) continue;
        const QString question =
            zamo::tr("{name} has no photo yet.", {{"name", textOf(item, QStringLiteral("name"))}});
        const bool next = co_await confirmDialog(this, zamo::tr("Next item?"), question,
                                                 zamo::tr("Next"), zamo::tr("Stop"));
        if (!self) co_return;
        if (!next) break;
    }
    // One reload for the whole walk, also after Stop, since earlier items may have got their
    // photos.
    co_await loadMissingPhotos();
}

}  // namespace zamo
