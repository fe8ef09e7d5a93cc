#include "core/shell/notices/notifications_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/shell/home/section_page.h"
#include "core/shell/navigator.h"
#include "core/theme/theme_controller.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

constexpr int kIconColumn = 64;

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

QString newestNoticeTime(const QList<QJsonObject>& notices) {
    QString newest;
    for (const QJsonObject& n : notices) newest = std::max(newest, textOf(n, QStringLiteral("at")));
    return newest;
}

NoticeRow::NoticeRow(const QJsonObject& notice, QWidget* parent)
    : QAbstractButton(parent),
      icon_(noticeIcon(textOf(notice, QStringLiteral("kind")))),
      at_(textOf(notice, QStringLiteral("at")).replace(u'T', u' ')),
      go_(textOf(notice, QStringLiteral("go"))),
      unread_(notice.value(QLatin1String("read")) != QJsonValue(true)) {
    setText(textOf(notice, QStringLiteral("text")));
    setAccessibleName(text());
    setAccessibleDescription((unread_ ? zamo::tr("Unread") + QStringLiteral(", ") : QString()) +
                             at_);
    if (!go_.isEmpty()) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    } else {
        setFocusPolicy(Qt::NoFocus);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int NoticeRow::heightForWidth(int width) const {
    const int textWidth = std::max(40, width - kIconColumn - (go_.isEmpty() ? 16 : 44));
    const QFontMetrics title(rowFont(font(), 15, unread_ ? 800 : 500));
    const QFontMetrics small(rowFont(font(), 12, 400));
    const QRect r = title.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, text());
    return std::max(64, r.height() + small.height() + 24);
}

QSize NoticeRow::sizeHint() const {
    return {360, heightForWidth(360)};
}

void NoticeRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (unread_) p.fillRect(rect(), isDarkTheme() ? QColor(0x16302A) : QColor(0xE3F4EC));
    if (!go_.isEmpty() && (underMouse() || isDown() || hasFocus()))
        p.fillRect(rect(), colorWithOpacity(textColor(), isDown() ? 0.08 : 0.04));
    const QRectF badge(14, 12, 38, 38);
    p.setPen(Qt::NoPen);
    p.setBrush(cardColor());
    p.drawEllipse(badge);
    paintIcon(p, badge.adjusted(8, 8, -8, -8), icon_, accentColor());
    const int right = width() - (go_.isEmpty() ? 16 : 44);
    const QFont titleFont = rowFont(font(), 15, unread_ ? 800 : 500);
    const QFontMetrics title(titleFont);
    const QRect textBox(kIconColumn, 12, right - kIconColumn, height());
    const QRect used = title.boundingRect(textBox, Qt::TextWordWrap, text());
    p.setFont(titleFont);
    p.setPen(textColor());
    p.drawText(textBox, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text());
    p.setFont(rowFont(font(), 12, 400));
    p.setPen(mutedTextColor());
    p.drawText(QRect(kIconColumn, used.bottom() + 4, right - kIconColumn, 20),
               Qt::AlignLeft | Qt::AlignTop, at_);
    if (!go_.isEmpty())
        paintIcon(p, QRectF(width() - 36, height() / 2.0 - 10, 20, 20),
                  QStringLiteral("chevron_right"), mutedTextColor());
}

NotificationsPage::NotificationsPage(std::function<void(QString)> onChosen, QWidget* parent)
    : QWidget(parent), onChosen_(std::move(onChosen)) {
    setObjectName(QStringLiteral("notificationsPage"));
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
        int i = 0;
        for (const QJsonObject& notice : *notices_) {
            if (i > 0) {
                auto* line = new QFrame;
                line->setFrameShape(QFrame::HLine);
                line->setFixedHeight(1);
                line->setForegroundRole(QPalette::Mid);
                list->addWidget(line);
            }
            auto* row = new NoticeRow(notice);
            row->setObjectName(QStringLiteral("notice-%1").arg(i++));
            if (!row->go().isEmpty()) {
                const QString go = row->go();
                connect(row, &QAbstractButton::clicked, this, [this, go] {
                    if (onChosen_) onChosen_(go);
                });
            }
            list->addWidget(row);
        }
    }
    list->addStretch();
    replaceColumnContent(column_, content_, fresh);
}

QCoro::Task<> NotificationsPage::loadNotices() {
    if (loading_) co_return;
    loading_ = true;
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
    try {
        co_await api().apiPost(QStringLiteral("/notices/read"), body);
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, e);
    }
    if (self) loading_ = false;
}

QCoro::Task<QString> openNotificationsPage(QWidget* context) {
    Navigator* nav = Navigator::of(context);
    if (!nav) co_return QString();
    auto chosen = std::make_shared<QString>();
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
