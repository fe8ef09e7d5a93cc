/*
 * Shows a person's ratings and lets the user add one. The panel draws itself from reviews_, first
 * without ratings and again when the GET started in its constructor ends. "Give feedback" opens a
 * FeedbackSheet, whose stars and note become the body of a POST. A successful POST starts the same
 * load again, so a new rating reaches the screen through the server's list, not by a local edit.
 * The coroutines hold a QPointer to the panel and test it after each wait, because the page can
 * close while a dialog or request is still open.
 */
#include "staff/screens/team/staff_feedback_panel.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/api/record_path.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

// Read from the palette at each call, so a star button takes a new theme at its next paint, while
// the heading's pixmap keeps its colour until the next render().
QColor starColor() {
    return currentPalette().highlight;
}

// Ten points, 36 degrees apart, alternate between the outer and the inner radius. A 36 pixel wide
// rectangle gives radii of 18 and 8.1. Since y grows downwards, starting at -90 degrees puts the
// first tip at the top.
QPainterPath starPath(const QRectF& r) {
    QPainterPath path;
    const QPointF c = r.center();
    const double outer = r.width() / 2.0, inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double radius = i % 2 ? inner : outer;
        const QPointF p(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
        i == 0 ? path.moveTo(p) : path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

// One star of the sheet: filled up to the chosen number, an outline after it.
class StarButton : public QAbstractButton {
public:
    StarButton(int n, QWidget* parent = nullptr) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("feedbackStar%1").arg(n));
        setAccessibleName(zamo::tr("{n} stars", {{"n", QString::number(n)}}));
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(44, 44);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The margin of 4 inside the 44 pixel button leaves room for the 2 pixel outline and for
        // the focus frame around the star.
        const QPainterPath star = starPath(QRectF(4, 4, 36, 36));
        if (isChecked())
            p.fillPath(star, starColor());
        else
            p.strokePath(star, QPen(starColor(), 2));
        if (hasFocus()) {
            p.setPen(QPen(accentColor(), 1, Qt::DotLine));
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Handled here so that the key chooses a star; left to travel on to the dialog, Return
        // could press its default button instead.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
};

}  // namespace

StaffFeedbackPanel::StaffFeedbackPanel(qint64 personId, QString name, QWidget* parent)
    : QWidget(parent), id_(personId), name_(std::move(name)) {
    setObjectName(QStringLiteral("staffFeedback"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 8, 0, 8);
    column_->setSpacing(8);
    render();
    loadStaffFeedback();
}

// Builds the whole content anew and swaps it for the old one, so no label has to be updated in
// place. Before the first reply reviews_ is unset and counts as an empty list: the heading and the
// button show, without an average.
void StaffFeedbackPanel::render() {
    const QList<StaffReview> list = reviews_.value_or(QList<StaffReview>());
    auto* fresh = new QWidget;
    auto* box = new QVBoxLayout(fresh);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(
        themeLabel(QStringLiteral("feedbackTitle"), zamo::tr("Feedback"), textColor, 16, 800));
    if (!list.isEmpty()) {
        auto* star = new QLabel;
        star->setPixmap(iconPixmap(QStringLiteral("star"), starColor(), 18));
        head->addWidget(star);
        head->addWidget(themeLabel(QStringLiteral("feedbackAverage"), reviewAverageText(list),
                                   textColor, 15, 700));
    }
    head->addStretch();
    box->addLayout(head);
    const QDateTime now = QDateTime::currentDateTime();
    // Nothing is sorted here: the rows are the first three in the order of the list.
    for (qsizetype i = 0; i < list.size() && i < 3; ++i) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        // Keeps a bad value from the server within the scale: 7 draws five stars, -1 draws none.
        const int stars =
            int(qBound<qint64>(0, intOf(list[i], QStringLiteral("stars")), qint64(5)));
        auto* shown = themeLabel(QStringLiteral("feedbackStars%1").arg(i),
                                 QString(stars, QChar(0x2605)), starColor, 15, 400);
        shown->setAccessibleName(zamo::tr("{n} stars", {{"n", QString::number(stars)}}));
        line->addWidget(shown);
        auto* text = themeLabel(QStringLiteral("feedbackRow%1").arg(i), reviewRowText(list[i], now),
                                mutedTextColor, 13, 400);
        text->setWordWrap(true);
        line->addWidget(text, 1);
        box->addLayout(line);
    }
    auto* give =
        styledButton(QStringLiteral("feedbackGive"), zamo::tr("Give feedback"), "secondary");
    give->setIcon(icon(QStringLiteral("star"), accentColor(), 18));
    connect(give, &QPushButton::clicked, this, [this] { sendStaffFeedback(); });
    auto* giveRow = new QHBoxLayout;
    giveRow->addWidget(give);
    giveRow->addStretch();
    box->addLayout(giveRow);
    // The first render has nothing to replace. Later ones put the new content in the old one's
    // place, and deleteLater leaves the old widgets alive until control is back in the event loop.
    if (content_) {
        column_->replaceWidget(content_, fresh);
        content_->deleteLater();
    } else {
        column_->addWidget(fresh);
    }
    content_ = fresh;
}

// reviews_ is set however the load ends, so a set value means that an answer or an error came, not
// that the load succeeded. The same holds for loaded().
QCoro::Task<> StaffFeedbackPanel::loadStaffFeedback() {
    QPointer self(this);
    const auto path =
        recordPath(QStringLiteral("/employees"), QJsonValue(id_), QStringLiteral("reviews"));
    QList<StaffReview> list;
    if (path) {
        try {
            const QJsonValue reply = co_await api().apiGet(*path);
            if (!self) co_return;
            list = objectsOf(reply);
        } catch (const std::exception&) {
            // A failed load shows the panel empty, without a word.
            if (!self) co_return;
        }
    }
    reviews_ = list;
    render();
    Q_EMIT loaded();
}

QCoro::Task<> StaffFeedbackPanel::sendStaffFeedback() {
    QPointer self(this);
    QPointer<FeedbackSheet> sheet = new FeedbackSheet(name_, this);
    const int result = co_await openAndWait(sheet);
    // The sheet is the panel's child and goes with it, so both pointers are tested before the
    // answers are read.
    if (!self || !sheet) co_return;
    // The answers are read while the sheet still exists. For a cancelled sheet the body is built
    // too, then dropped two steps later.
    const QJsonObject body = newReviewBody(sheet->stars(), sheet->note());
    sheet->deleteLater();
    if (result != QDialog::Accepted) co_return;
    const auto path =
        recordPath(QStringLiteral("/employees"), QJsonValue(id_), QStringLiteral("reviews"));
    if (!path) co_return;
    try {
        co_await api().apiPost(*path, body);
        if (!self) co_return;
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
        co_return;
    }
    // The reload is started, not awaited: sent() tells that the rating was posted, not that the
    // new list is already on screen.
    loadStaffFeedback();
    Q_EMIT sent();
}

FeedbackSheet::FeedbackSheet(const QString& name, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("feedbackSheet"));
    setMinimumWidth(420);
    QVBoxLayout* column = dialogColumn(this, QStringLiteral("feedbackSheetTitle"),
                                       zamo::tr("Feedback for {name}", {{"name", name}}));
    auto* seen =
        themeLabel(QStringLiteral("feedbackSeen"),
                   zamo::tr("{name} sees this in My Zamo Staff and on Telegram.", {{"name", name}}),
                   mutedTextColor, 13, 400);
    seen->setWordWrap(true);
    column->addWidget(seen);
    auto* stars = new QHBoxLayout;
    stars->setSpacing(4);
    stars->addStretch();
    for (int n = 1; n <= 5; ++n) {
        auto* star = new StarButton(n);
        // A click first toggles the star's own check mark, and chooseStars then sets all five
        // again. Clicking the third star while three are chosen would otherwise leave a gap in the
        // row.
        connect(star, &QAbstractButton::clicked, this, [this, n] { chooseStars(n); });
        starButtons_ << star;
        stars->addWidget(star);
    }
    stars->addStretch();
    column->addLayout(stars);
    note_ = new QPlainTextEdit;
    note_->setObjectName(QStringLiteral("feedbackNote"));
    note_->setPlaceholderText(zamo::tr("What went well, what to improve (optional)"));
    note_->setAccessibleName(zamo::tr("What went well, what to improve (optional)"));
    // Tab moves on to the next control instead of typing a tab into the note.
    note_->setTabChangesFocus(true);
    note_->setFixedHeight(note_->fontMetrics().lineSpacing() * 3 + 16);
    column->addWidget(note_);
    auto* send = styledButton(QStringLiteral("feedbackSend"), zamo::tr("Send feedback"), "primary");
    send->setMinimumHeight(50);
    // Sending only accepts the dialog; the panel that waits for it reads the answers and does the
    // posting.
    connect(send, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(send);
    // Has to follow the loop that fills starButtons_, since it also sets their check marks; with
    // an empty list only the number would change.
    chooseStars(5);
}

QString FeedbackSheet::note() const {
    return note_->toPlainText();
}

// Checks the buttons whose index is below the number: 3 checks indexes 0, 1 and 2. The number is
// held between 1 and 5, so a rating without stars cannot be chosen.
void FeedbackSheet::chooseStars(int n) {
    stars_ = qBound(1, n, 5);
    for (int i = 0; i < starButtons_.size(); ++i) starButtons_[i]->setChecked(i < stars_);
}

}  // namespace zamo
