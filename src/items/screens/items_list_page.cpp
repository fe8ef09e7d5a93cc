/*
 * Shows the store's items in a list that can be searched, filtered by category and changed item by
 * item. loadItemsList fetches the items and the category names, fills model_ and calls render(),
 * which sets the count, the buttons, the chips and the messages. The view reads model_ through
 * proxy_, which applies the search text and the chosen category. The tools and the editor run
 * through openAndReload, so the list loads again once they have closed. The online switches go
 * through onlineChanges_, which decides what a switch shows and what is sent next.
 */
#include "items/screens/items_list_page.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/shell/home/home_context.h"
#include "core/shell/screens.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accent_icon.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/choice_chips.h"
#include "core/ui/flow_row.h"
#include "core/ui/form_field.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/thumbnail_loader.h"
#include "items/screens/categories_page.h"
#include "items/screens/find_photos_page.h"
#include "items/screens/item_editor_page.h"
#include "items/screens/items_list_view.h"
#include "items/screens/page_host.h"
#include "items/screens/photo_finder_page.h"
#include "items/screens/ready_list_page.h"
#include "items/screens/template_list_page.h"

namespace zamo {

namespace {

constexpr int kSearchFromItems = 7;
constexpr int kChipsFromCategories = 2;

QString itemPath(qint64 id) {
    return QStringLiteral("/store/items/") + QString::number(id);
}

QPushButton* toolButton(const QString& objectName, const QString& text, const QString& iconName,
                        QWidget* parent) {
    QPushButton* button = styledButton(objectName, text, "secondary", parent);
    setAccentIcon(button, iconName, 18);
    return button;
}

// The list's tools; each takes what it needs as parameters, which live in its frame.
QCoro::Task<> openCategories(QWidget* context) {
    auto* page = new CategoriesPage;
    QObject::connect(page, &CategoriesPage::saved, page, [page] { closePageOf(page); });
    co_await pushTitledPage(context, zamo::tr("Categories"), page);
}

QCoro::Task<> openReady(QWidget* context) {
    co_await openReadyList(context);
}

QCoro::Task<> openFindPhotos(QWidget* context) {
    co_await pushTitledPage(context, zamo::tr("Find photos"), new FindPhotosPage);
}

// While the shell's events are there, so is `home`.
QCoro::Task<> openPricesTab(QPointer<HomeEvents> homeAlive, HomeContext* home) {
    // home is a plain pointer and may be used only after homeAlive has passed this test; homeAlive
    // is also null when the page was made without a home. The opener can be unset as well, and
    // then nothing opens.
    if (!homeAlive || !screens().openProfitPrices) co_return;
    // The Prices tab: the owner came here to price items.
    co_await screens().openProfitPrices(*home, 1);
}

}  // namespace

ItemsListPage::ItemsListPage(HomeContext* home, QWidget* parent) : QWidget(parent), home_(home) {
    if (home_) homeAlive_ = &home_->events();
    setObjectName(QStringLiteral("itemsListPage"));
    // The loading page is added first and so has index 0, which render() relies on; the content
    // comes second.
    stack_ = new QStackedLayout(this);

    auto* loading = new QWidget(this);
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addStretch();
    loadingLayout->addWidget(new BusySpinner(36, loading), 0, Qt::AlignCenter);
    loadingLayout->addStretch();
    stack_->addWidget(loading);

    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    addButton_ =
        styledButton(QStringLiteral("itemsAdd"), zamo::tr("Add item"), "primary", content_);
    addButton_->setIcon(zamo::icon(QStringLiteral("add"), Qt::white, 20));
    connect(addButton_, &QPushButton::clicked, this, [this] { openItemEditor(std::nullopt); });
    top->addWidget(addButton_, 1);
    categoriesButton_ = toolButton(QStringLiteral("itemsCategories"), zamo::tr("Categories"),
                                   QStringLiteral("apps"), content_);
    connect(categoriesButton_, &QPushButton::clicked, this,
            [this] { openAndReload([this] { return openCategories(this); }); });
    top->addWidget(categoriesButton_);
    column->addLayout(top);

    auto* tools = new QWidget(content_);
    auto* toolRow = new FlowRow(tools, 8);
    readyButton_ =
        toolButton(QStringLiteral("itemsReadyList"), zamo::tr("Ready list: tick and set prices"),
                   QStringLiteral("checklist"), tools);
    connect(readyButton_, &QPushButton::clicked, this,
            [this] { openAndReload([this] { return openReady(this); }); });
    toolRow->addWidget(readyButton_);
    auto* templates = toolButton(QStringLiteral("itemsTemplates"),
                                 zamo::tr("Start from a template: many items with photos"),
                                 QStringLiteral("apps"), tools);
    connect(templates, &QPushButton::clicked, this,
            [this] { openAndReload([this] { return openTemplateList(this); }); });
    toolRow->addWidget(templates);
    // Checked while the page is built: without a home or an opener the button is not made at all.
    // openPricesTab tests both again at the click, because the home may have gone by then.
    if (home_ && screens().openProfitPrices) {
        auto* profit =
            toolButton(QStringLiteral("itemsProfitPrices"), zamo::tr("Costs, prices & profit"),
                       QStringLiteral("percent"), tools);
        connect(profit, &QPushButton::clicked, this,
                [this] { openAndReload([this] { return openPricesTab(homeAlive_, home_); }); });
        toolRow->addWidget(profit);
    }
    findPhotosButton_ =
        toolButton(QStringLiteral("itemsFindPhotos"), QString(), QStringLiteral("search"), tools);
    connect(findPhotosButton_, &QPushButton::clicked, this,
            [this] { openAndReload([this] { return openFindPhotos(this); }); });
    toolRow->addWidget(findPhotosButton_);
    column->addWidget(tools);

    countLabel_ = new QLabel(content_);
    countLabel_->setObjectName(QStringLiteral("itemsOnlineCount"));
    countLabel_->setProperty("muted", true);
    column->addWidget(countLabel_);

    searchField_ = formField(QStringLiteral("itemsSearch"), zamo::tr("Search"),
                             QStringLiteral("search"), false, content_);
    connect(searchField_, &QLineEdit::textChanged, this, [this](const QString& text) {
        search_ = text;
        proxy_->setFilter(search_, filter_);
        showNoMatch();
    });
    column->addWidget(searchField_);

    chips_ = new QWidget(content_);
    chipRow_ = new FlowRow(chips_, 6);
    column->addWidget(chips_);

    emptyBox_ = new QWidget(content_);
    auto* emptyLayout = new QVBoxLayout(emptyBox_);
    emptyLayout->addStretch();
    emptyLayout->addWidget(
        new IconView(QStringLiteral("bag"), mutedTextColor(), 48, 0, Qt::transparent, emptyBox_), 0,
        Qt::AlignCenter);
    auto* emptyText =
        new QLabel(zamo::tr("No items yet. Add your first item with a clear photo."), emptyBox_);
    emptyText->setObjectName(QStringLiteral("itemsEmpty"));
    emptyText->setProperty("muted", true);
    emptyText->setWordWrap(true);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyText);
    emptyLayout->addStretch();
    column->addWidget(emptyBox_, 1);
    noMatch_ = new QLabel(zamo::tr("Nothing matches your search."), content_);
    noMatch_->setObjectName(QStringLiteral("itemsNoMatch"));
    noMatch_->setProperty("muted", true);
    noMatch_->setWordWrap(true);
    noMatch_->setAlignment(Qt::AlignCenter);
    noMatch_->hide();
    column->addWidget(noMatch_);

    // The view shows proxy_, so the indexes it hands to the handlers below are proxy indexes: row
    // 0 of a filtered list can be row 5 of model_. The handlers therefore read the record through
    // the index's roles and not by row number.
    model_ = new ItemsListModel(this);
    proxy_ = new ItemsListProxy(model_, this);
    view_ = new QListView(content_);
    view_->setObjectName(QStringLiteral("itemsList"));
    view_->setAccessibleName(zamo::tr("Items"));
    view_->setModel(proxy_);
    view_->setUniformItemSizes(true);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->viewport()->setAutoFillBackground(false);
    auto* delegate = new ItemTileDelegate(view_);
    view_->setItemDelegate(delegate);
    connect(delegate, &ItemTileDelegate::tilePressed, this, [this](const QModelIndex& index) {
        openItemEditor(index.data(ItemsListModel::RecordRole).value<ItemRecord>());
    });
    delegate->setFindOffered(true);
    model_->setFindOffered(true);
    connect(delegate, &ItemTileDelegate::findPressed, this, [this](const QModelIndex& index) {
        findPhoto(index.data(ItemsListModel::RecordRole).value<ItemRecord>());
    });
    connect(delegate, &ItemTileDelegate::switchPressed, this,
            [this](const QModelIndex& index) { toggleAt(index); });
    // Only the rows on screen ask for their thumbnails; one arriving repaints what shows.
    connect(&ThumbnailLoader::instance(), &ThumbnailLoader::finished, view_->viewport(),
            qOverload<>(&QWidget::update));
    // From the keyboard: Enter opens the item, Space flips its switch, F finds a photo.
    connect(view_, &QListView::activated, this, [this](const QModelIndex& index) {
        openItemEditor(index.data(ItemsListModel::RecordRole).value<ItemRecord>());
    });
    // Qt::WidgetShortcut limits the key to the time when the list itself has the focus, so a space
    // typed in the search field remains text. The F shortcut below is limited in the same way.
    auto* flip =
        new QShortcut(QKeySequence(Qt::Key_Space), view_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(flip, &QShortcut::activated, this, [this] {
        if (view_->currentIndex().isValid()) toggleAt(view_->currentIndex());
    });
    // F finds a photo for the current item when it has none, as "Find" in its square does.
    auto* find =
        new QShortcut(QKeySequence(Qt::Key_F), view_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        if (!view_->currentIndex().isValid()) return;
        const ItemRecord item =
            view_->currentIndex().data(ItemsListModel::RecordRole).value<ItemRecord>();
        if (!itemPhotoUrl(item)) findPhoto(item);
    });
    column->addWidget(view_, 1);
    stack_->addWidget(content_);

    loadItemsList();
}

// Before the first load the caller gets a reference to a shared empty list, which is static so
// that the reference stays valid.
const QList<ItemRecord>& ItemsListPage::items() const {
    static const QList<ItemRecord> none;
    return items_ ? *items_ : none;
}

QStringList ItemsListPage::shownNames() const {
    QStringList names;
    for (int row = 0; row < proxy_->rowCount(); ++row)
        names << proxy_->index(row, 0).data(Qt::DisplayRole).toString();
    return names;
}

QCoro::Task<> ItemsListPage::loadItemsList() {
    QPointer self(this);
    // Numbers this load. If F5 starts load 2 while load 1 is waiting, load 1 finds its own 1
    // against a loadGeneration_ of 2 and drops its list, or its error if it failed.
    const int mine = ++loadGeneration_;
    try {
        const QJsonValue reply = co_await api().apiGet(QStringLiteral("/store/items"));
        if (!self) co_return;
        std::optional<QList<ItemRecord>> items = toMapList(reply);
        // An unreadable reply is thrown so that it takes the same way as a failed request: the
        // catch below shows it, and items already listed stay.
        if (!items) throw ApiError(zamo::tr("The server sent a list that cannot be read."), 0);
        const QJsonValue names = co_await api().apiGet(QStringLiteral("/store-categories"));
        if (!self) co_return;
        // Only the latest load's answer is shown: an older one finishing later would bring
        // the list back to what it was.
        if (mine != loadGeneration_) co_return;
        QStringList categories;
        for (const QJsonValue& v : names.toArray())
            if (v.isString()) categories << v.toString();
        // Items and categories are stored only after both requests succeeded, so they belong to
        // the same load. model_ has to be filled before render(), because showNoMatch() asks
        // proxy_ for its row count there.
        items_ = std::move(*items);
        categories_ = categories;
        model_->setItems(*items_, categories_);
        render();
    } catch (const std::exception& e) {
        if (!self || mine != loadGeneration_) co_return;
        showErrorSnack(this, e);
    }
}

void ItemsListPage::render() {
    if (!items_) {
        stack_->setCurrentIndex(0);
        return;
    }
    stack_->setCurrentWidget(content_);
    const QList<ItemRecord>& items = *items_;
    countLabel_->setText(zamo::tr(
        "{n} of {total} are online",
        {{"n", QString::number(onlineCount(items))}, {"total", QString::number(items.size())}}));
    const int withoutPhoto = itemsWithoutPhoto(items);
    findPhotosButton_->setVisible(withoutPhoto > 0);
    findPhotosButton_->setText(
        zamo::tr("Find photos for {n} items", {{"n", QString::number(withoutPhoto)}}));
    findPhotosButton_->setAccessibleName(findPhotosButton_->text());
    searchField_->setVisible(items.size() >= kSearchFromItems);
    renderChips();
    emptyBox_->setVisible(items.isEmpty());
    view_->setVisible(!items.isEmpty());
    showNoMatch();
}

void ItemsListPage::showNoMatch() {
    // A search or a category that leaves nothing says so rather than showing a blank list.
    const bool listed = items_ && !items_->isEmpty();
    // An empty store has its own message in emptyBox_, so this one needs a list that has items but
    // no row left after filtering.
    noMatch_->setVisible(listed && proxy_->rowCount() == 0);
}

void ItemsListPage::renderChips() {
    const bool show = categories_.size() >= kChipsFromCategories;
    chips_->setVisible(show);
    if (!show) return;
    // The chips are built again only when the names changed. This is more than a saving: a click
    // on a chip calls renderChips() from the chip's own signal, and rebuilding there would delete
    // the chip while that signal is still being delivered.
    if (chipNames_ != categories_) {
        // takeAt hands over the layout item, and deleting that does not delete the widget it
        // holds. Both are deleted here, the widget first, while the item can still name it.
        while (QLayoutItem* old = chipRow_->takeAt(0)) {
            delete old->widget();
            delete old;
        }
        const auto addChip = [this](const QString& name, const QString& text,
                                    std::optional<QString> category) {
            auto* chip = new ChoiceChip(name, text, chips_);
            connect(chip, &QAbstractButton::clicked, this, [this, category] {
                filter_ = category;
                proxy_->setFilter(search_, filter_);
                showNoMatch();
                renderChips();
            });
            chipRow_->addWidget(chip);
        };
        addChip(QStringLiteral("itemsChipAll"), zamo::tr("All"), std::nullopt);
        for (int i = 0; i < categories_.size(); ++i)
            addChip(QStringLiteral("itemsChip%1").arg(i), categories_[i], categories_[i]);
        chipNames_ = categories_;
    }
    // Chip 0 is "All" and is checked when no filter is set; chip i stands for categories_[i - 1].
    // With the categories Bread and Milk and the filter Milk, chip 2 is checked.
    for (int i = 0; i < chipRow_->count(); ++i) {
        auto* chip = qobject_cast<QAbstractButton*>(chipRow_->itemAt(i)->widget());
        if (!chip) continue;
        chip->setChecked(i == 0 ? !filter_ : filter_ == categories_.value(i - 1));
    }
}

// Asks for the opposite of what the switch shows now, not of what the record says, so a second tap
// can take back the first while its request is still running. An item without an id has no path on
// the server and is left alone.
void ItemsListPage::toggleAt(const QModelIndex& proxyIndex) {
    const ItemRecord item = proxyIndex.data(ItemsListModel::RecordRole).value<ItemRecord>();
    const std::optional<qint64> id = itemId(item);
    if (!id) return;
    setItemOnline(*id, !proxyIndex.data(ItemsListModel::OnlineShownRole).toBool());
}

// Only when want() gives back a value does a request start here. The switch is redrawn in both
// cases and before any reply, so it answers the tap at once.
QCoro::Task<> ItemsListPage::setItemOnline(qint64 id, bool online) {
    const int row = model_->rowOf(id);
    if (row < 0) co_return;
    const std::optional<bool> now = onlineChanges_.want(id, online);
    model_->setOnlineShown(row, onlineChanges_.shown(id));
    if (now) co_await sendOnline(id, *now);
}

// Sends one change after another until onlineChanges_ has nothing left for this item; each request
// waits for the reply to the one before. If finished() answers false after a request for true, the
// loop goes round again and sends online as false.
QCoro::Task<> ItemsListPage::sendOnline(qint64 id, bool online) {
    QPointer self(this);
    std::optional<bool> next = online;
    while (next) {
        QJsonObject body;
        body.insert(QStringLiteral("online"), *next);
        try {
            const QJsonValue reply = co_await api().apiPatch(itemPath(id), body);
            if (!self) co_return;
            model_->mergeInto(model_->rowOf(id), reply.toObject());
        } catch (const std::exception& e) {
            if (!self) co_return;
            showErrorSnack(this, e);
        }
        // Looked up again after the wait, because a reload may have moved or removed the item in
        // the meantime. For a removed one row is negative and serverSays is false.
        const int row = model_->rowOf(id);
        // After a failed request nothing was merged, so this is still the state the model had
        // before, and finished() is told that one.
        const bool serverSays = row >= 0 && itemListedOnline(model_->item(row));
        next = onlineChanges_.finished(id, serverSays);
        model_->setOnlineShown(row, onlineChanges_.shown(id));
        // items_ is a separate copy in the same order as model_; without this line the count in
        // render() would still use the old state.
        if (items_ && row >= 0) (*items_)[row] = model_->item(row);
        render();
    }
}

QCoro::Task<> ItemsListPage::openItemEditor(std::optional<ItemRecord> item) {
    // A named opener moved in, not a lambda written inside the co_await: GCC 12 destroys a
    // std::function made from a temporary there twice, and with it the item and categories.
    std::function<QCoro::Task<>()> open = [this, item = std::move(item), categories = categories_] {
        return zamo::openItemEditor(this, item, categories);
    };
    co_await openAndReload(std::move(open));
}

// The photo finder over the list; the list loads again only when it set a photo.
QCoro::Task<> ItemsListPage::findPhoto(ItemRecord item) {
    QPointer self(this);
    const bool set = co_await openPhotoFinder(this, item);
    if (self && set) co_await loadItemsList();
}

// Runs a tool, waits until it has closed and loads the list again whether or not something
// changed. open is taken by value, so the callable and what it captured stay alive in this frame
// during the wait.
QCoro::Task<> ItemsListPage::openAndReload(std::function<QCoro::Task<>()> open) {
    QPointer self(this);
    co_await open();
    if (self) co_await loadItemsList();
}

// F5 loads the list again and goes no further; other keys take QWidget's usual way.
void ItemsListPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        loadItemsList();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace zamo
