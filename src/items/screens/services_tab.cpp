/*
 * Shows the shop's services as painted rows in cards, one card per category, with a banner to the
 * ready list on top and an "Add" button fixed below the scrolling part. The records live in
 * services_, filled either by the tab's own request or by an outer load that hands them over
 * through showServices. A new list leads to render, which rebuilds the whole scrolling content
 * from it. Rows, banner and "Add" pass the tab as ServicesHost to the dialog code, so that code
 * can reload through loadTeamSetup and reloadHome. A reply may come after the tab is destroyed, so
 * the load checks a QPointer after each wait.
 */
#include "items/screens/services_tab.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/shell/home/home_context.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/buttons.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

// One service: its name, what to know about it, its price; a press opens the dialog.
class ServiceRow : public QAbstractButton {
public:
    ServiceRow(const QJsonObject& item, QWidget* parent = nullptr) : QAbstractButton(parent) {
        name_ = textOf(item, QStringLiteral("name"));
        active_ = flagOf(item, QStringLiteral("active"), true);
        // Being switched off wins over needs_check: an inactive service that also needs a check
        // only says "not offered". A record without "active" counts as offered.
        if (!active_)
            subtitle_ = zamo::tr("not offered");
        else if (flagOf(item, QStringLiteral("needs_check")))
            subtitle_ = zamo::tr("Check price: suggested, not yours yet");
        price_ = serviceRowPrice(intOf(item, QStringLiteral("price_santim")));
        setObjectName(QStringLiteral("serviceRow%1").arg(intOf(item, QStringLiteral("id"))));
        // The row paints its texts itself and never sets the button's text, so a screen reader
        // depends on this name.
        setAccessibleName(subtitle_.isEmpty() ? zamo::joinList({name_, price_})
                                              : zamo::joinList({name_, subtitle_, price_}));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    // The height depends on the subtitle, which is fixed in the constructor; a changed record
    // therefore needs a new row.
    QSize sizeHint() const override { return {320, subtitle_.isEmpty() ? 48 : 62}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (hasFocus()) {
            p.setPen(QPen(accentColor(), 1, Qt::DotLine));
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        }
        QFont priceFont = font();
        priceFont.setPixelSize(16);
        priceFont.setWeight(QFont::DemiBold);
        const int priceWidth = QFontMetrics(priceFont).horizontalAdvance(price_);
        // The price is measured first and the texts get what is left. In a row 320 wide with a
        // price of 80, the texts end at 216 and the price starts at 228, which leaves a gap of 12.
        const QRect text = rect().adjusted(12, 6, -priceWidth - 24, -6);
        QFont nameFont = font();
        nameFont.setPixelSize(15);
        p.setFont(nameFont);
        p.setPen(active_ ? textColor() : mutedTextColor());
        const int nameHeight = QFontMetrics(nameFont).height();
        // Without a subtitle the name is centred in the row; with one it moves to the top and the
        // subtitle is placed from its bottom edge.
        const QRect nameRect(
            text.left(), subtitle_.isEmpty() ? text.center().y() - nameHeight / 2 : text.top() + 2,
            text.width(), nameHeight);
        p.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(nameFont).elidedText(name_, Qt::ElideRight, text.width()));
        if (!subtitle_.isEmpty()) {
            QFont sub = font();
            sub.setPixelSize(12);
            // An offered service only has a subtitle when its price needs a check, so bold and the
            // warning colour mark exactly that case.
            sub.setBold(active_);
            p.setFont(sub);
            p.setPen(active_ ? warningColor() : mutedTextColor());
            p.drawText(
                QRect(text.left(), nameRect.bottom() + 4, text.width(), QFontMetrics(sub).height()),
                Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(sub).elidedText(subtitle_, Qt::ElideRight, text.width()));
        }
        p.setFont(priceFont);
        p.setPen(textColor());
        p.drawText(rect().adjusted(0, 0, -12, 0), Qt::AlignRight | Qt::AlignVCenter, price_);
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Return and Enter are turned into a click here, so they reach the same clicked handler as
        // the mouse; other keys keep the button's own handling.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    QString name_;
    QString subtitle_;
    QString price_;
    bool active_ = true;
};

QColor bannerColor() {
    return calmSurfaceColor();
}

// Handed to themeLabel as a function, not as a finished colour, in the same way as textColor for
// the banner.
QColor groupHeaderColor() {
    return mutedTextColor();
}

}  // namespace

QString serviceRowPrice(qint64 santim) {
    return formatAmount(santim) + (isAmharic() ? QStringLiteral(" ብር") : QStringLiteral(" ETB"));
}

// Delegates with an empty TeamLoad, which makes loadTeamSetup send its own request. The task is
// not awaited: it goes on after the constructor returns and renders again when the reply is in.
ServicesTab::ServicesTab(HomeContext& home, QWidget* parent)
    : ServicesTab(home, TeamLoad(), parent) {
    loadTeamSetup();
}

// Starts no load of its own: until showServices is called, the render at the end shows the banner
// without any rows.
ServicesTab::ServicesTab(HomeContext& home, TeamLoad hubLoad, QWidget* parent)
    : QWidget(parent), home_(home), hubLoad_(std::move(hubLoad)) {
    setObjectName(QStringLiteral("servicesTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* list = new QWidget;
    column_ = scrollingColumn(list, 760, QMargins(16, 16, 16, 24));
    layout->addWidget(list, 1);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 8, 16, 12);
    bar->addStretch();
    auto* add = styledButton(QStringLiteral("servicesAdd"), zamo::tr("Add"), "primary");
    add->setIcon(icon(QStringLiteral("add"), Qt::white, 20));
    connect(add, &QPushButton::clicked, this, [this] { editService(*this, std::nullopt); });
    bar->addWidget(add);
    layout->addLayout(bar);
    render();
}

void ServicesTab::showServices(QList<QJsonObject> services) {
    services_ = std::move(services);
    render();
}

// Key events that a focused child ignores travel up to its parents, so F5 also works while a row
// has the focus.
void ServicesTab::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        loadTeamSetup();
        return;
    }
    QWidget::keyPressEvent(event);
}

QCoro::Task<> ServicesTab::loadTeamSetup() {
    // The tab may be destroyed during either wait, so self is tested before any member is touched
    // or a signal is sent.
    QPointer self(this);
    if (hubLoad_) {
        // The outer load is expected to deliver the items through showServices, which renders;
        // only the signal is left to do here.
        co_await hubLoad_();
        if (self) Q_EMIT loaded();
        co_return;
    }
    try {
        const QJsonValue reply = co_await api().apiGet(QStringLiteral("/services"));
        if (!self) co_return;
        services_ = objectsOf(reply);
    } catch (const std::exception& e) {
        if (!self) co_return;
        // services_ is still the previous list at this point, so a failed reload keeps the known
        // rows, and loaded is emitted after a failure too.
        showErrorSnack(this, e);
    }
    render();
    Q_EMIT loaded();
}

void ServicesTab::reloadHome() {
    home_.loadShopData();
}

void ServicesTab::render() {
    // The new content is built completely beside the old one and swapped in by the last call, so
    // nothing is patched row by row.
    auto* fresh = new QWidget;
    auto* column = new QVBoxLayout(fresh);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* bannerBody = new QWidget;
    auto* bannerRow = new QHBoxLayout(bannerBody);
    bannerRow->setContentsMargins(0, 0, 0, 0);
    auto* sparkle = new QLabel;
    sparkle->setPixmap(iconPixmap(QStringLiteral("sparkle"), accentColor(), 22));
    bannerRow->addWidget(sparkle);
    bannerRow->addWidget(
        themeLabel(QString(), zamo::tr("Ready list: tick and set prices"), textColor, 15, 700), 1);
    auto* chevron = new QLabel;
    chevron->setPixmap(iconPixmap(QStringLiteral("chevron_right"), mutedTextColor(), 20));
    bannerRow->addWidget(chevron);
    auto* banner = new AppCard(bannerBody);
    banner->setObjectName(QStringLiteral("servicesReadyList"));
    banner->setAccessibleName(zamo::tr("Ready list: tick and set prices"));
    banner->setBackground(bannerColor());
    banner->setOnTap([this] { openReadyListFromHub(*this); });
    column->addWidget(banner);

    for (const ItemGroup& group : groupItemsByCategory(services_)) {
        // Items without a category form a group with an empty name; they get a card but no header.
        if (!group.name.isEmpty()) {
            auto* header = themeLabel(QString(), group.name.toUpper(), groupHeaderColor, 12, 700);
            QFont f = header->font();
            f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
            header->setFont(f);
            column->addWidget(header);
        }
        auto* rows = new QWidget;
        auto* rowLayout = new QVBoxLayout(rows);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(0);
        for (const QJsonObject& item : group.items) {
            auto* row = new ServiceRow(item);
            // The lambda keeps its own copy of the record, so it stays valid when services_ is
            // replaced. The row itself may be replaced too, by the reload that follows a save.
            connect(row, &QAbstractButton::clicked, this,
                    [this, item] { editService(*this, item); });
            rowLayout->addWidget(row);
        }
        auto* card = new AppCard(rows);
        card->setPadding(4);
        column->addWidget(card);
    }
    column->addStretch();
    replaceColumnContent(column_, content_, fresh);
}

}  // namespace zamo
