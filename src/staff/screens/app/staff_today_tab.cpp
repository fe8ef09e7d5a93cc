/*
 * Draws a staff member's day: tips and sales figures, tips owed, the week, coming bookings, the
 * latest review and today's sales. Two replies feed it, one for the home figures and one for the
 * sales list, and they are fetched one after the other and drawn together. The free functions each
 * turn a piece of that JSON into a card and keep no state. The tab stores the two results, and
 * render() picks the loading view until home figures have arrived once.
 */
#include "staff/screens/app/staff_today_tab.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/app_card.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/person_avatar.h"
#include "core/ui/section_header.h"
#include "core/ui/tag_chip.h"
#include "core/ui/theme_label.h"
#include "staff/app/staff_app_call.h"
#include "staff/app/staff_app_texts.h"
#include "staff/screens/app/staff_app_widgets.h"

namespace zamo {

namespace {

QColor white(double opacity) {
    return colorWithOpacity(Qt::white, opacity);
}

// The header card on the brand gradient.
class GradientCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The pen is switched off so the gradient runs to the edge without an outline. The brush is
    // made from the current rectangle on every paint, so it follows the card's size.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(brandGradient(rect()));
        p.drawRoundedRect(rect(), AppCard::radius, AppCard::radius);
    }
};

// A small label over a larger value, for use on the gradient. The colours are fixed whites rather
// than theme colours, since the background is the brand gradient and not the card colour. The
// value label's name is the box's name plus "Value".
QWidget* figure(const QString& name, const QString& label, const QString& value) {
    auto* box = new QWidget;
    box->setObjectName(name);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    col->addWidget(themeLabel(
        QString(), label, [] { return white(0.7); }, 12, 400));
    col->addWidget(themeLabel(
        name + QStringLiteral("Value"), value, [] { return QColor(Qt::white); }, 17, 700));
    return box;
}

// Builds the top card from the home reply. The person and the shop are read from its top level,
// and the day's figures from the nested "today" object.
QWidget* headerCard(const QJsonObject& home) {
    auto* card = new GradientCard;
    card->setObjectName(QStringLiteral("todayHeader"));
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(18, 16, 18, 16);
    col->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    // The avatar gets a small object with just the two fields it is meant to show, not the whole
    // home reply with its money figures.
    const QJsonObject person{{"name", home.value("name")}, {"photo_url", home.value("photo_url")}};
    auto* avatar = new PersonAvatar(person, 28);
    markDecorative(avatar);
    top->addWidget(avatar);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(themeLabel(
        QStringLiteral("todayGreeting"),
        staffGreeting(textOf(home, "name"), QTime::currentTime().hour()),
        [] { return QColor(Qt::white); }, 16, 700));
    names->addWidget(themeLabel(
        QStringLiteral("todayShop"), textOf(home, "shop"), [] { return white(0.8); }, 13, 400));
    top->addLayout(names, 1);
    col->addLayout(top);
    const QJsonObject today = mapOf(home, "today");
    col->addWidget(themeLabel(
        QString(), zamo::tr("My tips today"), [] { return white(0.75); }, 13, 400));
    col->addWidget(themeLabel(
        QStringLiteral("todayTips"), formatSantim(intOf(today, "tips_santim")),
        [] { return QColor(Qt::white); }, 30, 800));
    // A one-pixel frame filled from its palette serves as the divider. Without autoFillBackground
    // the Window colour set below would not be painted.
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, white(0.15));
    line->setPalette(pal);
    col->addWidget(line);
    auto* figures = new QHBoxLayout;
    // The count of sales stands under "Customers", while the "Sales" figure beside it is the money
    // total. Each figure has a stretch of 1, so they share the width evenly.
    figures->addWidget(figure(QStringLiteral("todayCustomers"), zamo::tr("Customers"),
                              QString::number(intOf(today, "sales"))),
                       1);
    figures->addWidget(figure(QStringLiteral("todaySales"), zamo::tr("Sales"),
                              formatSantim(intOf(today, "sales_santim"))),
                       1);
    // The commission figure depends on the person's rate, not on the amount earned. At 10 percent
    // and no sales it shows a zero amount; at 0 percent it is left out and the other two widen.
    if (intOf(home, "commission_pct") > 0)
        figures->addWidget(figure(QStringLiteral("todayCommission"), zamo::tr("Commission"),
                                  formatSantim(intOf(today, "commission_santim"))),
                           1);
    col->addLayout(figures);
    return card;
}

// Sets the tips still owed on the left against the month's tips on the right. The first comes from
// the top level of the reply, the second from its "month" object, so they are separate figures and
// neither is computed from the other.
QWidget* tipsOwedCard(const QJsonObject& home) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const QColor highlight = currentPalette().highlight;
    auto* icon = new IconView(QStringLiteral("wallet"), highlight, 22, 40,
                              colorWithOpacity(highlight, 0.18));
    markDecorative(icon);
    row->addWidget(icon);
    auto* left = new QVBoxLayout;
    left->addWidget(
        themeLabel(QString(), zamo::tr("Tips the shop owes me"), mutedTextColor, 13, 400));
    left->addWidget(themeLabel(QStringLiteral("todayTipsOwed"),
                               formatSantim(intOf(home, "tips_owed_santim")), textColor, 20, 800));
    row->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    auto* label = themeLabel(QString(), zamo::tr("This month"), mutedTextColor, 12, 400);
    label->setAlignment(Qt::AlignRight);
    right->addWidget(label);
    auto* month =
        themeLabel(QStringLiteral("todayMonthTips"),
                   formatSantim(intOf(mapOf(home, "month"), "tips_santim")), textColor, 15, 700);
    month->setAlignment(Qt::AlignRight);
    right->addWidget(month);
    row->addLayout(right);
    auto* card = new AppCard(body);
    card->setObjectName(QStringLiteral("todayTipsCard"));
    return card;
}

// One day of the week strip.
class WeekDayCard : public QWidget {
public:
    // Builds a card of fixed size, so the cards in the strip match whatever their texts. Status
    // decides two things apart: "work" alone tints the background, while the tone colours the
    // status text.
    WeekDayCard(const QJsonObject& day, bool first) : first_(first) {
        working_ = textOf(day, "status") == u"work";
        const WeekCardText text = weekCardText(day, first);
        setFixedSize(74, 84);
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(4, 8, 4, 8);
        col->setSpacing(2);
        auto add = [col](ThemeLabel* l) {
            l->setAlignment(Qt::AlignHCenter);
            l->setWordWrap(false);
            col->addWidget(l);
        };
        add(themeLabel(QStringLiteral("weekDayName"), text.day, textColor, 12, 600));
        add(themeLabel(QStringLiteral("weekDayDate"), text.date, mutedTextColor, 12, 400));
        const Tone tone = dayStatusTone(textOf(day, "status"));
        add(themeLabel(
            QStringLiteral("weekDayStatus"), text.status,
            [tone] { return tone == Tone::Muted ? mutedTextColor() : toneColor(tone); }, 13, 700));
        // Day, date and status are joined into one name, so the card can be announced as a whole.
        setAccessibleName(QStringList{text.day, text.date, text.status}.join(u' '));
    }

protected:
    // Colours are fetched at paint time, so a repaint after a theme change uses the new ones. The
    // first card has a 2-pixel accent border, the others a thin line.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(working_ ? colorWithOpacity(accentColor(), 0.10) : cardColor());
        p.setPen(first_ ? QPen(accentColor(), 2) : QPen(lineColor(), 1));
        // A pen is drawn half on each side of its path, so a 2-pixel border reaches 1 pixel
        // outwards. The inset of 1 keeps it inside the widget: a 74 x 84 card gets a 72 x 82
        // outline.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
    }

private:
    bool first_;
    bool working_ = false;
};

// Lays the days in a row that scrolls sideways. Seven days need 7 x 74 plus 6 gaps of 8, or 566
// pixels.
QWidget* weekStrip(const QJsonArray& week) {
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("todayWeek"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (int i = 0; i < week.size(); ++i)
        row->addWidget(new WeekDayCard(week[i].toObject(), i == 0));
    row->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(strip);
    // The strip keeps its own width and scrolls when the view is narrower. If it were resizable,
    // it would be fitted to the view instead.
    scroll->setWidgetResizable(false);
    // The 84 is the card height set in WeekDayCard and must change with it. The 14 left over gives
    // a horizontal scroll bar somewhere to sit without covering the cards.
    scroll->setFixedHeight(84 + 14);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    strip->adjustSize();
    return scroll;
}

// Stands in for a list with nothing in it, so the section heading above still has a card under it.
QWidget* emptyCard(const QString& name, const QString& text) {
    QVBoxLayout* col;
    AppCard* card = columnCard(name, &col);
    col->addWidget(themeLabel(name + QStringLiteral("Text"), text, mutedTextColor, 14, 400));
    return card;
}

// All rows are worded against one moment, so two bookings on the same day cannot be described from
// different days.
QWidget* bookingsCard(const QList<QJsonObject>& bookings) {
    if (bookings.isEmpty())
        return emptyCard(QStringLiteral("todayNoBookings"), zamo::tr("No bookings for you yet."));
    QVBoxLayout* col;
    AppCard* card = columnCard(QStringLiteral("todayBookings"), &col, 4);
    const QDateTime now = QDateTime::currentDateTime();
    for (const QJsonObject& b : bookings) {
        auto* icon = new IconView(QStringLiteral("event"), bookingColor(), 20, 36,
                                  colorWithOpacity(bookingColor(), 36.0 / 255));
        markDecorative(icon);
        // Only a booking still "requested" gets a chip; for the others the row is given a null
        // trailing widget.
        QWidget* chip = nullptr;
        if (textOf(b, "status") == u"requested")
            chip = new TagChip(zamo::tr("Waiting"), warningColor());
        col->addWidget(listRow(icon, bookingTitle(b, now), bookingSubtitle(b), chip));
    }
    return card;
}

// Shows the stars, the note if there is one, and the day of the review in relative words.
QWidget* reviewCard(const QJsonObject& review) {
    QVBoxLayout* col;
    AppCard* card = columnCard(QStringLiteral("todayReview"), &col, 6);
    col->addWidget(new StarRow(int(intOf(review, "stars")), 22));
    // The type is tested because a review may come without words: a missing or null note adds no
    // label, so no empty line opens between the stars and the date.
    const QJsonValue note = review.value("note");
    if (note.isString())
        col->addWidget(
            themeLabel(QStringLiteral("todayReviewNote"), note.toString(), textColor, 16, 400));
    col->addWidget(themeLabel(QString(),
                              formatRelativeDay(serverMoment(textOf(review, "created_at"))),
                              mutedTextColor, 12, 400));
    return card;
}

// Each row has the time at the left and up to two amounts stacked at the right, the bill above the
// tip.
QWidget* salesCard(const QList<QJsonObject>& sales) {
    if (sales.isEmpty())
        return emptyCard(QStringLiteral("todayNoSales"), zamo::tr("No sales yet today"));
    QVBoxLayout* col;
    AppCard* card = columnCard(QStringLiteral("todaySalesList"), &col, 4);
    for (const QJsonObject& s : sales) {
        auto* time = themeLabel(QString(), textOf(s, "time"), mutedTextColor, 13, 400);
        time->setWordWrap(false);
        auto* trailing = new QWidget;
        auto* right = new QVBoxLayout(trailing);
        right->setContentsMargins(0, 0, 0, 0);
        right->setSpacing(0);
        const QString bill = saleBillText(s);
        // An empty text means there is nothing to show for that amount, so no label is made and
        // the other one moves into its place. If both are empty, the trailing widget stays but
        // holds nothing.
        if (!bill.isEmpty()) {
            auto* l = themeLabel(QStringLiteral("saleBill"), bill, textColor, 14, 600);
            l->setAlignment(Qt::AlignRight);
            right->addWidget(l);
        }
        const QString tip = saleTipText(s);
        if (!tip.isEmpty()) {
            auto* l = themeLabel(QStringLiteral("saleTip"), tip, accentColor, 12, 700);
            l->setAlignment(Qt::AlignRight);
            right->addWidget(l);
        }
        col->addWidget(listRow(time, saleTitle(s), saleSubtitle(s), trailing, warningColor));
    }
    return card;
}

}  // namespace

// The loading view goes up first, then the load starts and runs on after the constructor has
// returned.
StaffTodayTab::StaffTodayTab(StaffAppHost* host, QWidget* parent)
    : StaffTab(host, QStringLiteral("staffTodayTab")) {
    if (parent) setParent(parent);
    render();
    loadStaffToday();
}

// Once home figures exist the loading view does not come back: a refresh leaves the old content in
// place until new figures are ready.
void StaffTodayTab::render() {
    showContent(home_ ? buildView() : loadingView());
}

// Needs home_ to be set, as it is read here without a test; render() checks that before calling.
// The view is new each time, and the caller hands it on to showContent().
QWidget* StaffTodayTab::buildView() {
    QVBoxLayout* col;
    QWidget* view = column(&col);
    col->addWidget(headerRow(zamo::tr("Today"), true));
    col->addWidget(headerCard(*home_));
    col->addWidget(tipsOwedCard(*home_));
    col->addWidget(new SectionHeader(zamo::tr("My week")));
    col->addWidget(weekStrip(listOf(*home_, "week")));
    col->addWidget(new SectionHeader(zamo::tr("My next bookings")));
    col->addWidget(bookingsCard(objectsOf(home_->value("bookings"))));
    // The owner's section appears only when the reply holds a review object; null or a missing
    // field drops its heading as well.
    const QJsonValue review = home_->value("latest_review");
    if (review.isObject()) {
        col->addWidget(new SectionHeader(zamo::tr("From the owner")));
        col->addWidget(reviewCard(review.toObject()));
    }
    col->addWidget(new SectionHeader(zamo::tr("My sales today")));
    col->addWidget(salesCard(sales_));
    col->addStretch();
    return view;
}

// Makes both requests before it stores anything, so the view changes once and not in two steps. An
// exception from either leaves the earlier figures and sales as they were and shows a message.
QCoro::Task<> StaffTodayTab::loadStaffToday() {
    QPointer self(this);
    try {
        const StaffRequest homeRequest{"GET", QStringLiteral("/me/home")};
        const auto home = co_await staffAppCall(homeRequest, host_);
        // The tab may be gone after the first wait, and the next call reads the member host_, so
        // this test cannot be left to the later one.
        if (!self) co_return;
        const StaffRequest salesRequest{"GET", QStringLiteral("/me/sales")};
        const auto sales = co_await staffAppCall(salesRequest, host_);
        // Without a home reply the sales reply is dropped too, as the view cannot be built from
        // sales alone.
        if (!self || !host_ || !host_->isShown() || !home) co_return;
        home_ = home->toObject();
        // A missing sales reply keeps the earlier list, while the home figures are still updated.
        // On the first load that list is empty, and the card says there are no sales yet.
        if (sales) sales_ = asMapList(sales->toObject().value(QStringLiteral("sales")));
        render();
    } catch (const std::exception& e) {
        if (self && host_ && host_->isShown()) showErrorSnack(this, failureText(e));
    }
}

}  // namespace zamo
