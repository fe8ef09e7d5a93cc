/*
 * Lets the user choose a shop template, tick its items and have the server copy them into the
 * business. The list page loads the summaries and draws a card for each; a press pushes a preview
 * page, which loads that template's items. The preview posts the ticked indexes, emits applied
 * with the number added and closes; the list page catches that number, keeps it as its own result
 * and closes as well. Both pages hold their data in an optional, where no value means "not loaded"
 * and shows the spinner. The requests run as coroutines that outlast the call, so they check a
 * QPointer before using the page again.
 */
#include "items/screens/template_list_page.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <memory>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/app_fonts.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/check_toggle.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/tag_chip.h"
#include "core/ui/thumbnail_square.h"
#include "items/screens/page_host.h"
#include "items/screens/page_parts.h"
#include "items/store_templates.h"

namespace zamo {

namespace {

QString templatePath(qint64 id) {
    return QStringLiteral("/store/templates/") + QString::number(id);
}

QLabel* mutedLabel(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

// takeAt gives up the layout item but leaves its widget a child of the page, so both have to be
// released. This covers columns made of widgets and stretches; the widgets inside a nested layout
// would stay behind.
void clearColumn(QVBoxLayout* column) {
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
}

}  // namespace

// --- list ------------------------------------------------------------------------------------

TemplateListPage::TemplateListPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("templateListPage"));
    stack_ = new QStackedLayout(this);
    // The order of these two matters: render picks the spinner as index 0 and the list as index 1.
    stack_->addWidget(centredSpinner(this));
    stack_->addWidget(scrollingList(this, &cards_));
    render();
    loadTemplates();
}

QCoro::Task<> TemplateListPage::loadTemplates() {
    QPointer self(this);
    try {
        const QJsonValue reply = co_await api().apiGet(QStringLiteral("/store/templates"));
        if (!self) co_return;
        // A reply that is not an array gives an empty list, and entries that are not objects are
        // dropped. templates_ is set only from a reply that arrived, so an earlier list survives a
        // failed reload.
        QList<QJsonObject> templates;
        for (const QJsonValue& v : reply.toArray())
            if (v.isObject()) templates << v.toObject();
        templates_ = templates;
        render();
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
}

void TemplateListPage::render() {
    stack_->setCurrentIndex(templates_ ? 1 : 0);
    // Not loaded and loaded but empty are different states: the first stops here with the spinner,
    // the second goes on to "No templates yet."
    if (!templates_) return;
    clearColumn(cards_);
    cards_->addWidget(mutedLabel(
        zamo::tr(
            "Add many items at once, with photos. Then check each price and how many you have."),
        QStringLiteral("templatesNote"), this));
    if (templates_->isEmpty()) {
        auto* none =
            mutedLabel(zamo::tr("No templates yet."), QStringLiteral("templatesNone"), this);
        none->setAlignment(Qt::AlignCenter);
        cards_->addWidget(none);
    }
    for (const QJsonObject& summary : orderTemplates(*templates_)) {
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        auto* head = new QHBoxLayout;
        auto* name = new QLabel(textOf(summary, QStringLiteral("name")), body);
        name->setFont(pixelFont(name->font(), 16, 700));
        head->addWidget(name);
        // Only a real JSON true counts; a missing field, the number 1 or the text "true" gives no
        // chip.
        const bool fits = summary.value(QStringLiteral("fits")) == QJsonValue(true);
        if (fits)
            head->addWidget(
                new TagChip(zamo::tr("For your business"), accentColor(), {}, false, body));
        head->addStretch();
        column->addLayout(head);
        const qint64 count = intOf(summary, QStringLiteral("count"));
        column->addWidget(mutedLabel(zamo::tr("{n} items", {{"n", QString::number(count)}}),
                                     QStringLiteral("templateCount"), body));
        const QJsonArray preview = listOf(summary, QStringLiteral("preview"));
        if (!preview.isEmpty()) {
            auto* photos = new QHBoxLayout;
            photos->setSpacing(8);
            for (const QJsonValue& path : preview)
                photos->addWidget(new ThumbnailSquare(path.toString(), 56, 10, {}, body));
            photos->addStretch();
            column->addLayout(photos);
        }
        auto* card = new AppCard(body);
        const qint64 id = intOf(summary, QStringLiteral("id"));
        card->setObjectName(QStringLiteral("template%1").arg(id));
        card->setAccessibleName(name->text());
        // The lambda holds a copy of the summary, so it does not depend on templates_, which a
        // later load replaces.
        card->setOnTap([this, summary] { openTemplatePreview(summary); });
        cards_->addWidget(card);
    }
    cards_->addStretch();
}

QCoro::Task<> TemplateListPage::openTemplatePreview(QJsonObject summary) {
    QPointer self(this);
    auto* preview = new TemplatePreviewPage(intOf(summary, QStringLiteral("id")),
                                            textOf(summary, QStringLiteral("name")));
    // The preview is gone when the push completes; its number is kept as it closes.
    auto added = std::make_shared<std::optional<qint64>>();
    // The optional is shared between this coroutine and the connection, so it can be written while
    // the coroutine is suspended and read after the preview has gone.
    connect(preview, &TemplatePreviewPage::applied, this, [added](qint64 n) { *added = n; });
    co_await pushTitledPage(this, textOf(summary, QStringLiteral("name")), preview);
    // This tests whether a number came, not its value. With added = 0 the page still takes 0 as
    // its result and closes; if the preview was left without applying, no number came and the list
    // stays open.
    if (!self || !*added) co_return;
    result_ = *added;
    closePageOf(this);
}

// --- preview ---------------------------------------------------------------------------------

TemplatePreviewPage::TemplatePreviewPage(qint64 templateId, QString templateName, QWidget* parent)
    : QWidget(parent), id_(templateId), name_(std::move(templateName)) {
    setObjectName(QStringLiteral("templatePreviewPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 16);
    allOrNone_ = styledButton(QStringLiteral("templateAllOrNone"), QString(), "text", this);
    connect(allOrNone_, &QPushButton::clicked, this, &TemplatePreviewPage::tickAllOrNone);
    outer->addWidget(allOrNone_, 0, Qt::AlignRight);
    auto* body = new QWidget(this);
    stack_ = new QStackedLayout(body);
    stack_->addWidget(centredSpinner(body));
    stack_->addWidget(scrollingList(body, &rows_));
    outer->addWidget(body, 1);
    add_ = styledButton(QStringLiteral("templateAdd"), QString(), "primary", this);
    add_->setIcon(zamo::icon(QStringLiteral("add"), Qt::white, 20));
    connect(add_, &QPushButton::clicked, this, [this] { applyTemplate(); });
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(16, 0, 16, 0);
    foot->addWidget(add_);
    outer->addLayout(foot);
    // render uses both buttons, the stack and rows_, so it may run only after all of them exist.
    // This first call shows the spinner and disables the add button, since nothing is ticked yet.
    render();
    loadTemplateItems();
}

QCoro::Task<> TemplatePreviewPage::loadTemplateItems() {
    QPointer self(this);
    try {
        const QJsonValue reply = co_await api().apiGet(templatePath(id_));
        if (!self) co_return;
        QList<QJsonObject> items;
        for (const QJsonValue& v : reply.toObject().value(QStringLiteral("items")).toArray())
            if (v.isObject()) items << v.toObject();
        items_ = items;
        // Ticks are kept by the item's "index" field, not by its position in the list, and that
        // same field is what gets posted.
        for (const QJsonObject& item : items) ticked_.insert(intOf(item, QStringLiteral("index")));
        render();
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
}

void TemplatePreviewPage::setTicked(qint64 index, bool ticked) {
    if (ticked)
        ticked_.insert(index);
    else
        ticked_.remove(index);
    // Needed for the count in the button and the "All"/"None" text, and for the tick itself when
    // this is called from code instead of by a press.
    render();
}

void TemplatePreviewPage::tickAllOrNone() {
    if (!items_) return;
    // Comparing sizes is enough as long as each item has its own index. With 3 of 5 ticked, a
    // press ticks all 5; the next press finds 5 of 5 and clears them.
    if (ticked_.size() == items_->size()) {
        ticked_.clear();
    } else {
        for (const QJsonObject& item : *items_)
            ticked_.insert(intOf(item, QStringLiteral("index")));
    }
    render();
}

void TemplatePreviewPage::render() {
    stack_->setCurrentIndex(items_ ? 1 : 0);
    allOrNone_->setVisible(items_.has_value());
    const bool everything = items_ && ticked_.size() == items_->size();
    allOrNone_->setText(everything ? zamo::tr("None") : zamo::tr("All"));
    allOrNone_->setAccessibleName(allOrNone_->text());
    add_->setText(zamo::tr("Add {n} items", {{"n", QString::number(ticked_.size())}}));
    add_->setAccessibleName(add_->text());
    // busy_ blocks a second press while the request is under way, so the same items are not posted
    // twice.
    add_->setEnabled(!busy_ && !ticked_.isEmpty());
    if (!items_) return;
    // The rows are built once, on the first render with items; the closing stretch makes the count
    // non-zero even for an empty template. Later renders run inside a tick's own toggled signal,
    // so they must not replace the rows.
    if (rows_->count() == 0) {
        for (const QJsonObject& item : *items_) {
            const qint64 index = intOf(item, QStringLiteral("index"));
            auto* row = new QWidget;
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 4, 0, 4);
            auto* tick = new CheckToggle(row);
            tick->setObjectName(QStringLiteral("templateTick%1").arg(index));
            const QString name = textOf(item, QStringLiteral("name"));
            tick->setAccessibleName(name);
            connect(tick, &QAbstractButton::toggled, this,
                    [this, index](bool on) { setTicked(index, on); });
            line->addWidget(tick);
            auto* texts = new QVBoxLayout;
            auto* title = new QLabel(name, row);
            title->setFont(pixelFont(title->font(), 15, 600));
            texts->addWidget(title);
            QString under = formatSantim(intOf(item, QStringLiteral("price_santim")));
            const QString spec = textOf(item, QStringLiteral("spec_line"));
            if (!spec.isEmpty()) under += QStringLiteral(" · ") + spec;
            texts->addWidget(mutedLabel(under, QStringLiteral("templateLine%1").arg(index), row));
            line->addLayout(texts, 1);
            line->addWidget(new ThumbnailSquare(textOf(item, QStringLiteral("photo_url")), 48, 10,
                                                QStringLiteral("crop_square"), row));
            rows_->addWidget(row);
        }
        rows_->addStretch();
    }
    for (CheckToggle* tick : findChildren<CheckToggle*>()) {
        // "templateTick" has 12 characters, so "templateTick7" gives 7. The number must change
        // together with the object name set above.
        const qint64 index = tick->objectName().mid(12).toLongLong();
        // Without the blocker, each tick changed here would emit toggled, call setTicked and start
        // another render inside this loop.
        const QSignalBlocker quiet(tick);
        tick->setChecked(ticked_.contains(index));
    }
}

QCoro::Task<> TemplatePreviewPage::applyTemplate() {
    QPointer self(this);
    busy_ = true;
    render();
    // The body is fixed before the wait, so ticks changed while the request runs do not alter what
    // is added.
    const QJsonObject body = templateApplyBody(ticked_);
    try {
        const QJsonValue reply =
            co_await api().apiPost(templatePath(id_) + QStringLiteral("/apply"), body);
        if (!self) co_return;
        const qint64 added = intOf(reply.toObject(), QStringLiteral("added"));
        result_ = added;
        // Shown on the window because this page is about to close.
        showMessageBar(window(), templateAddedMessage(added));
        busy_ = false;
        // This must come before the page closes: the list page reads the number as soon as its
        // push completes.
        Q_EMIT applied(added);
        closePageOf(this);
        co_return;
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
    // Reached only after a failure: the ticks are untouched and the add button is enabled again,
    // so the user can retry.
    busy_ = false;
    render();
}

QCoro::Task<> openTemplateList(QWidget* context) {
    co_await pushTitledPage(context, zamo::tr("Start from a template"), new TemplateListPage);
}

}  // namespace zamo
