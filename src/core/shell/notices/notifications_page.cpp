/*
 * Shows the notices the server returns as painted rows and tells the server how far they have been
 * read. loadNotices fetches the list into notices_ and calls render, which builds a spinner, an
 * empty message or the rows afresh, with appendRows adding a long list in batches. A click hands
 * the row's go text to onChosen_; openNotificationsPage uses that to pop the page and complete
 * with the text. loading_ stays set until the read mark is answered too, so a refresh in between
 * does nothing.
 */
#include "core/shell/notices/notifications_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/shell/home/section_page.h"
#include "core/shell/navigator.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

// Left edge of the text. The badge ends at 14 + 38 = 52, which leaves a gap of 12.
constexpr int kIconColumn = 64;
// 30 rows of 76 px fill 2280 px of height before the first batch is due.
constexpr int kFirstRows = 30;
constexpr int kBatchRows = 200;

QFont rowFont(const QFont& base, int px, int weight) {
    QFont f = base;
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(weight));
    return f;
}

}  // namespace

QString noticeIcon(const QString& kind) {
    static const QHash<QString, QString> icons = {
        {QStringLiteral("order"), QStringLiteral("bag")},
        {QStringLiteral("offer"), QStringLiteral("tag")},
        {QStringLiteral("booking"), QStringLiteral("event")},
        {QStringLiteral("support"), QStringLiteral("support_agent")},
        {QStringLiteral("staff"), QStringLiteral("badge")},
        {QStringLiteral("delivery"), QStringLiteral("motorbike")},
        {QStringLiteral("billing"), QStringLiteral("award")},
    };
    return icons.value(kind, QStringLiteral("megaphone"));
}

// Compares the times as text, which finds the newest only while every `at` has the same sortable
// form: T09:30 sorts before T10:00. An empty list gives an empty string.
QString newestNoticeTime(const QList<QJsonObject>& notices) {
    QString newest;
    for (const QJsonObject& n : notices) newest = std::max(newest, textOf(n, QStringLiteral("at")));
    return newest;
}

// A `read` that is missing or anything but the boolean true counts as unread.
NoticeRow::NoticeRow(const QJsonObject& notice, bool divider, QWidget* parent)
    : QAbstractButton(parent),
      icon_(noticeIcon(textOf(notice, QStringLiteral("kind")))),
      at_(textOf(notice, QStringLiteral("at")).replace(u'T', u' ')),
      go_(textOf(notice, QStringLiteral("go"))),
      unread_(notice.value(QLatin1String("read")) != QJsonValue(true)),
      divider_(divider) {
    setText(textOf(notice, QStringLiteral("text")));
    setAccessibleName(text());
    // The tint and the bold text say nothing to a screen reader, so the unread state is put into
    // words.
    setAccessibleDescription(unread_ ? zamo::joinList({zamo::tr("Unread"), at_}) : at_);
    // A row that leads nowhere stays out of the tab order and keeps the plain cursor; appendRows
    // connects no click to it either.
    if (!go_.isEmpty()) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    } else {
        setFocusPolicy(Qt::NoFocus);
    }
    setFixedHeight(rowHeight);
}

void NoticeRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (unread_) p.fillRect(rect(), calmSurfaceColor());
    if (divider_) p.fillRect(QRect(0, 0, width(), 1), lineColor());
    // Laid over the unread tint with a low opacity, so both stay visible: 8% while pressed, 4%
    // under the mouse or with the focus.
    if (!go_.isEmpty() && (underMouse() || isDown() || hasFocus()))
        p.fillRect(rect(), colorWithOpacity(textColor(), isDown() ? 0.08 : 0.04));
    const QRectF badge(14, height() / 2.0 - 19, 38, 38);
    p.setPen(Qt::NoPen);
    p.setBrush(cardColor());
    p.drawEllipse(badge);
    paintIcon(p, badge.adjusted(8, 8, -8, -8), icon_, accentColor());
    // The chevron starts 36 px from the right edge, so stopping the text at 44 keeps 8 px between
    // them.
    const int right = width() - (go_.isEmpty() ? 16 : 44);
    const QFont titleFont = rowFont(font(), 15, unread_ ? 800 : 500);
    const QFontMetrics title(titleFont);
    const QFont smallFont = rowFont(font(), 12, 400);
    const int timeHeight = QFontMetrics(smallFont).height();
    // Two lines at most; a longer text ends with an ellipsis.
    const QRect textBox(kIconColumn, 8, right - kIconColumn, height() - 16 - timeHeight);
    QString shown = text();
    // The height is measured as wrapped at the box's width, with room to grow downwards. The cut
    // text gets two line widths less four average characters, because wrapping at words leaves
    // part of the first line unused: a 360 px row with a chevron has a 252 px box, so 504 px less
    // those four.
    if (title.boundingRect(textBox.adjusted(0, 0, 0, 10000), Qt::TextWordWrap, shown).height() >
        textBox.height())
        shown = title.elidedText(shown, Qt::ElideRight,
                                 textBox.width() * 2 - title.averageCharWidth() * 4);
    p.setFont(titleFont);
    p.setPen(textColor());
    p.drawText(textBox, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, shown);
    p.setFont(smallFont);
    p.setPen(mutedTextColor());
    p.drawText(QRect(kIconColumn, height() - 8 - timeHeight, right - kIconColumn, timeHeight),
               Qt::AlignLeft | Qt::AlignVCenter, at_);
    if (!go_.isEmpty())
        paintIcon(p, QRectF(width() - 36, height() / 2.0 - 10, 20, 20),
                  QStringLiteral("chevron_right"), mutedTextColor());
}

NotificationsPage::NotificationsPage(std::function<void(QString)> onChosen, QWidget* parent)
    : QWidget(parent), onChosen_(std::move(onChosen)) {
    setObjectName(QStringLiteral("notificationsPage"));
    // Lets the page itself hold the focus, so that F5 reaches keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 0, 16, 0);
    bar->addStretch();
    auto* refresh = new QPushButton(zamo::tr("Refresh"));
    refresh->setObjectName(QStringLiteral("noticesRefresh"));
    refresh->setProperty("kind", "text");
    refresh->setAccessibleName(refresh->text());
    refresh->setCursor(Qt::PointingHandCursor);
    connect(refresh, &QPushButton::clicked, this, [this] { loadNotices(); });
    bar->addWidget(refresh);
    outer->addLayout(bar);
    auto* body = new QWidget;
    outer->addWidget(body, 1);
    column_ = scrollingColumn(body, 900, QMargins(0, 6, 0, 6));
    // notices_ has no value yet, so this puts up the spinner that stays until the load started
    // next has its answer.
    render();
    loadNotices();
}

void NotificationsPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        loadNotices();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Builds the whole content anew from notices_: no value means nothing has been loaded yet, an
// empty list means there is nothing to show. A refresh leaves the old list in place until its
// reply comes, so the spinner belongs to the first load alone.
void NotificationsPage::render() {
    auto* fresh = new QWidget;
    auto* list = new QVBoxLayout(fresh);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    if (!notices_) {
        fresh->setObjectName(QStringLiteral("noticesLoading"));
        list->addSpacing(40);
        list->addWidget(new BusySpinner(32), 0, Qt::AlignHCenter);
    } else if (notices_->isEmpty()) {
        fresh->setObjectName(QStringLiteral("noticesEmpty"));
        list->setContentsMargins(40, 40, 40, 40);
        list->addWidget(new IconView(QStringLiteral("bell_off"), lineColor(), 60), 0,
                        Qt::AlignHCenter);
        list->addSpacing(10);
        // clang-format off
        auto* empty = themeLabel(QStringLiteral("noticesEmptyText"), zamo::tr("Nothing yet. Orders, bookings, support replies and news from My Zamo appear here."), mutedTextColor, 14, 400);
        // clang-format on
        empty->setAlignment(Qt::AlignCenter);
        list->addWidget(empty);
    } else {
        fresh->setObjectName(QStringLiteral("noticesList"));
        builtRows_ = 0;
        // The rows in view first, so the page shows at once; the rest join a batch per turn
        // of the event loop, and stop with the list they belong to.
        appendRows(fresh, list, 0, kFirstRows);
    }
    list->addStretch();
    replaceColumnContent(column_, content_, fresh);
}

// Adds rows `from` up to `from + count`, cut at the end of the list, then queues the next batch.
// With 500 notices the calls cover 0 to 29, 30 to 229, 230 to 429 and 430 to 499.
void NotificationsPage::appendRows(QWidget* box, QVBoxLayout* list, int from, int count) {
    const QList<QJsonObject> notices = notices_.value_or(QList<QJsonObject>());
    const int end = std::min<int>(int(notices.size()), from + count);
    for (int i = from; i < end; ++i) {
        auto* row = new NoticeRow(notices.at(i), i > 0, box);
        row->setObjectName(QStringLiteral("notice-%1").arg(i));
        if (!row->go().isEmpty()) {
            const QString go = row->go();
            connect(row, &QAbstractButton::clicked, this, [this, go] {
                if (onChosen_) onChosen_(go);
            });
        }
        // Inserted at its own index rather than appended, since render has put the stretch at the
        // end by the time later batches run.
        list->insertWidget(i, row);
    }
    builtRows_ = end;
    // With `box` as the timer's context, the queued call is dropped once that widget is destroyed,
    // so `box` and `list` are not used after it.
    if (end < notices.size())
        QTimer::singleShot(0, box,
                           [this, box, list, end] { appendRows(box, list, end, kBatchRows); });
}

QCoro::Task<> NotificationsPage::loadNotices() {
    if (loading_) co_return;
    loading_ = true;
    // The page can be closed while a request is under way, so after each wait this pointer is
    // checked before a member is touched.
    QPointer self(this);
    try {
        const QString path = QStringLiteral("/notices?lang=") +
                             QString::fromLatin1(QUrl::toPercentEncoding(appLanguage()));
        const QJsonValue reply = co_await api().apiGet(path);
        if (!self) co_return;
        notices_ = asMapList(reply.toObject().value(QLatin1String("items")));
        render();
    } catch (const std::exception& e) {
        if (!self) co_return;
        loading_ = false;
        // A failed load also needs a value here, otherwise render would show the spinner for good.
        // It replaces a list loaded earlier as well.
        notices_ = QList<QJsonObject>();
        render();
        showErrorSnack(this, e);
        co_return;
    }
    // Marked read only up to the newest shown: one that came meanwhile stays unread.
    if (notices_->isEmpty()) {
        loading_ = false;
        co_return;
    }
    QJsonObject body;
    body.insert(QStringLiteral("until"), newestNoticeTime(*notices_));
    // Caught apart from the load, so a failure here leaves the list on screen. The rows keep their
    // unread look either way, as notices_ is not changed.
    try {
        co_await api().apiPost(QStringLiteral("/notices/read"), body);
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, e);
    }
    if (self) loading_ = false;
}

// Completes with an empty string when there is no navigator, or when the page closes without a
// notice being chosen.
QCoro::Task<QString> openNotificationsPage(QWidget* context) {
    Navigator* nav = Navigator::of(context);
    if (!nav) co_return QString();
    auto chosen = std::make_shared<QString>();
    // The callback is made before the section that it has to pop, so it shares this holder, which
    // is filled once the section exists. The pointer inside turns null if the section is deleted
    // first.
    auto holder = std::make_shared<QPointer<SectionPage>>();
    auto* page = new NotificationsPage([chosen, holder](QString go) {
        *chosen = go;
        if (*holder)
            if (Navigator* n = Navigator::of(holder->data())) n->popPage(holder->data());
    });
    auto* section = new SectionPage(zamo::tr("Notifications"), page);
    *holder = section;
    co_await nav->pushAndWait(section);
    const QString result = *chosen;
    co_return result;
}

}  // namespace zamo
