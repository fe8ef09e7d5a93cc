/*
 * Lets the user set a photo for one item from found candidates, a pasted link or a picked picture.
 * openPhotoFinder shows the dialog and waits for it; the constructor builds the widgets and starts
 * a first search with no words. A search stores its result in candidates_ and calls render(),
 * which brings the results area in line with busy_ and candidates_. All three sources end in
 * upload(), which accepts the dialog on success. Each member coroutine keeps a QPointer to the
 * page and checks it before touching members after a wait, since the page may be destroyed
 * meanwhile.
 */
#include "items/screens/photo_finder_page.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/photos/photo_upload.h"
#include "core/platform/platform.h"
#include "core/platform/url_opener.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accent_icon.h"
#include "core/ui/app_fonts.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/form_field.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/thumbnail_loader.h"
#include "core/ui/thumbnail_square.h"
#include "items/photo_finder.h"
#include "items/screens/page_parts.h"

namespace zamo {

namespace {

constexpr int kColumns = 3;
constexpr int kTileGap = 8;

// A candidate's picture cut to fill a rounded square, the missing-picture icon when it cannot
// be had, and "My Zamo" on the library's own pictures.
class CandidateTile : public QAbstractButton {
public:
    // The size is fixed for the tile's life; render() makes new tiles instead of resizing old
    // ones. address_ stays empty when the candidate has no thumbnail.
    CandidateTile(const QJsonObject& candidate, int side, QWidget* parent = nullptr)
        : QAbstractButton(parent), library_(isLibraryCandidate(candidate)) {
        setFixedSize(side, side);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(candidateSourceLine(candidate));
        if (const std::optional<QUrl> address = candidateThumbnail(candidate)) {
            address_ = *address;
            // Asks for a repaint once the picture arrives, because paintEvent only draws what the
            // loader holds at that moment.
            ThumbnailLoader::instance().repaintWhenLoaded(this, address_);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 12, 12);
        p.setClipPath(clip);
        const QImage image =
            address_.isEmpty() ? QImage() : ThumbnailLoader::instance().image(address_);
        if (image.isNull()) {
            p.fillRect(rect(), colorWithOpacity(mutedTextColor(), 0.12));
            // No image means either still loading, shown as a plain tinted square, or failed,
            // which adds the icon. An empty address counts as failed, as no picture will ever
            // arrive for it.
            const bool failed = address_.isEmpty() || ThumbnailLoader::instance().state(address_) ==
                                                          ThumbnailLoader::State::Failed;
            if (failed)
                paintIcon(p, QRect(width() / 2 - 14, height() / 2 - 14, 28, 28),
                          QStringLiteral("block"), mutedTextColor());
        } else {
            drawImageCovering(p, QRectF(rect()), image);
        }
        if (library_) {
            p.setFont(pixelFont(font(), 11, 700));
            const QString badge = QStringLiteral("My Zamo");
            // Leaves six pixels on either side of the centred text: a text 50 wide gives a badge
            // 62 wide.
            const QRect box(4, 4, p.fontMetrics().horizontalAdvance(badge) + 12, 20);
            p.setPen(Qt::NoPen);
            p.setBrush(accentColor());
            p.drawRoundedRect(QRectF(box), 8, 8);
            p.setPen(Qt::white);
            p.drawText(box, Qt::AlignCenter, badge);
        }
        if (hasFocus()) {
            // The rounded clip would shave the ring's edge, so it is lifted first. The inset of
            // 1.5 is half the pen's width of 3, which keeps the whole stroke inside the tile.
            p.setClipping(false);
            p.setPen(QPen(accentColor(), 3));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 12, 12);
        }
    }

private:
    QUrl address_;
    bool library_;
};

QLabel* wrapped(const QString& text, const QString& name, bool muted, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    if (muted) label->setProperty("muted", true);
    return label;
}

// "Use this photo?": the picture, the item's name, where it comes from and the warning.
QCoro::Task<bool> confirmCandidate(QWidget* parent, QJsonObject candidate, QString name) {
    // The candidate and the name come in by value, because a coroutine's reference parameters
    // could dangle once it has suspended.
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("useThisPhotoDialog"));
    QVBoxLayout* column =
        dialogColumn(dialog, QStringLiteral("useThisPhotoTitle"), zamo::tr("Use this photo?"));
    auto* picture = new CandidateTile(candidate, 220, dialog);
    // A disabled tile takes neither clicks nor focus, and paintEvent does not look at the enabled
    // state, so the picture looks the same.
    picture->setEnabled(false);
    column->addWidget(picture, 0, Qt::AlignCenter);
    auto* title = wrapped(name, QStringLiteral("useThisPhotoName"), false, dialog);
    title->setFont(pixelFont(title->font(), 15, 700));
    column->addWidget(title);
    column->addWidget(wrapped(candidateSourceLine(candidate), QStringLiteral("useThisPhotoSource"),
                              true, dialog));
    column->addWidget(
        wrapped(zamo::tr("Check that it shows the same item, size and brand you sell."),
                QStringLiteral("useThisPhotoCheck"), false, dialog));
    const DialogAnswers answers =
        dialogAnswers(dialog, column, QStringLiteral("useThisPhoto"), zamo::tr("Use this photo"));
    QObject::connect(answers.confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    // The parent can be destroyed during this wait and take the dialog with it. The QPointer is
    // then null, and only the answer is read afterwards.
    const int answer = co_await openAndWait(dialog);
    if (dialog) dialog->deleteLater();
    co_return answer == QDialog::Accepted;
}

// "Paste the picture link": the field starts with `start`; the text typed, or none.
QCoro::Task<std::optional<QString>> askForLink(QWidget* parent, QString start) {
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("pasteLinkDialog"));
    dialog->setMinimumWidth(420);
    QVBoxLayout* column =
        dialogColumn(dialog, QStringLiteral("pasteLinkTitle"), zamo::tr("Paste the picture link"));
    column->addWidget(wrapped(
        zamo::tr(
            "On Google: open the picture, hold your finger on it, then “Copy image address”. Come back here."),
        QStringLiteral("pasteLinkHow"), false, dialog));
    auto* field = new QPlainTextEdit(start, dialog);
    field->setObjectName(QStringLiteral("pasteLinkField"));
    field->setAccessibleName(zamo::tr("Picture link"));
    field->setPlaceholderText(QStringLiteral("https://…"));
    // Tab moves on to the next control instead of typing a tab character into the link.
    field->setTabChangesFocus(true);
    // Three lines of text plus 16 pixels: a line spacing of 18 gives a height of 70.
    field->setFixedHeight(field->fontMetrics().lineSpacing() * 3 + 16);
    column->addWidget(field);
    column->addWidget(wrapped(zamo::tr("Only use pictures you are allowed to use."),
                              QStringLiteral("pasteLinkAllowed"), true, dialog));
    const DialogAnswers answers =
        dialogAnswers(dialog, column, QStringLiteral("pasteLink"), zamo::tr("Use this photo"));
    QObject::connect(answers.confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    field->setFocus();
    const int answer = co_await openAndWait(dialog);
    // The field is a child of the dialog, so it can be read only while the dialog lives. A
    // confirmed empty field returns an empty string, which is not the same as none; pasteLink()
    // handles both.
    if (!dialog) co_return std::nullopt;
    const QString typed = field->toPlainText();
    dialog->deleteLater();
    if (answer != QDialog::Accepted) co_return std::nullopt;
    co_return typed;
}

}  // namespace

PhotoFinderPage::PhotoFinderPage(QJsonObject item, QWidget* parent)
    : QDialog(parent), item_(std::move(item)) {
    setObjectName(QStringLiteral("photoFinder"));
    const QString title =
        zamo::tr("Photo for {name}", {{"name", textOf(item_, QStringLiteral("name"))}});
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto* heading = wrapped(title, QStringLiteral("photoFinderTitle"), false, this);
    heading->setFont(pixelFont(heading->font(), 17, 700));
    column->addWidget(heading);

    auto* searchRow = new QHBoxLayout;
    search_ = formField(QStringLiteral("photoFinderSearch"),
                        zamo::tr("Search words (English works best)"), QStringLiteral("search"),
                        false, this);
    // The returned task is dropped here and in the other handlers; a QCoro coroutine keeps running
    // without it.
    connect(search_, &QLineEdit::returnPressed, this,
            [this] { searchPhotoCandidates(search_->text()); });
    searchRow->addWidget(search_, 1);
    auto* go = styledButton(QStringLiteral("photoFinderGo"), QString(), "secondary", this);
    setAccentIcon(go, QStringLiteral("chevron_right"), 20);
    go->setToolTip(zamo::tr("Search"));
    go->setAccessibleName(zamo::tr("Search"));
    connect(go, &QPushButton::clicked, this, [this] { searchPhotoCandidates(search_->text()); });
    searchRow->addWidget(go);
    column->addLayout(searchRow);
    auto* note = wrapped(
        zamo::tr(
            "Free licensed photos only. Your own photo of the item is always best for buyers."),
        QStringLiteral("photoFinderNote"), true, this);
    column->addWidget(note);

    auto* buttons = new QHBoxLayout;
    // Makes one button of the row and records it in actions_, so that render() can switch them off
    // together during an upload. The search button is not among them.
    const auto action = [&](const QString& name, const QString& text, const QString& icon) {
        QPushButton* button = styledButton(name, text, "secondary", this);
        setAccentIcon(button, icon, 18);
        buttons->addWidget(button);
        actions_ << button;
        return button;
    };
    connect(action(QStringLiteral("photoFinderGoogle"), zamo::tr("Search Google"),
                   QStringLiteral("open_in_new")),
            &QPushButton::clicked, this, &PhotoFinderPage::searchGoogle);
    connect(
        action(QStringLiteral("photoFinderPaste"), zamo::tr("Paste link"), QStringLiteral("copy")),
        &QPushButton::clicked, this, [this] { pasteLink(); });
    connect(action(QStringLiteral("photoFinderDevice"), zamo::tr("From my phone"),
                   QStringLiteral("download")),
            &QPushButton::clicked, this, [this] { fromMyPhone(); });
    column->addLayout(buttons);

    auto* area = new QWidget(this);
    // The order of the three pages matters: 0 is the spinner, 1 the grid and 2 the text for no
    // results. render() picks them by these numbers.
    results_ = new QStackedLayout(area);
    results_->addWidget(centredSpinner(area));
    auto* scroll = new QScrollArea(area);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* gridHolder = new QWidget(scroll);
    grid_ = new QGridLayout(gridHolder);
    grid_->setSpacing(kTileGap);
    grid_->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(gridHolder);
    results_->addWidget(scroll);
    auto* none = wrapped(
        zamo::tr(
            "No free photos found. Tap Search Google, open a picture, “Copy image address”, then come back and tap Paste link. Or save the picture and tap From my phone."),
        QStringLiteral("photoFinderNone"), true, area);
    none->setAlignment(Qt::AlignCenter);
    results_->addWidget(none);
    column->addWidget(area, 1);

    // Shows the spinner, as candidates_ is still unset. The search without words then brings back
    // the query the server used, which fills the empty search field.
    render();
    searchPhotoCandidates(QString());
}

// Call this after changing busy_ or candidates_. Unset candidates mean that a search is running;
// an empty list means that it found nothing or failed.
void PhotoFinderPage::render() {
    for (QPushButton* button : std::as_const(actions_)) button->setEnabled(!busy_);
    if (busy_ || !candidates_) {
        results_->setCurrentIndex(0);
        return;
    }
    if (candidates_->isEmpty()) {
        results_->setCurrentIndex(2);
        return;
    }
    results_->setCurrentIndex(1);
    // takeAt hands over the layout item but does not delete its widget, so both are deleted here.
    // Otherwise the tiles of the last search would stay on the grid's holder.
    while (QLayoutItem* old = grid_->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    // Shares the width left after the two side margins of 16 and the gaps between columns. At a
    // width of 640 that is (640 - 32 - 16) / 3 = 197; a narrow dialog stops at 80. The side holds
    // until the next render().
    const int side = std::max(80, (width() - 32 - (kColumns - 1) * kTileGap) / kColumns);
    for (int i = 0; i < candidates_->size(); ++i) {
        const QJsonObject candidate = candidates_->at(i);
        auto* tile = new CandidateTile(candidate, side);
        tile->setObjectName(QStringLiteral("photoCandidate%1").arg(i));
        // The candidate is captured by value, so the choice does not depend on candidates_, which
        // a new search resets.
        connect(tile, &QAbstractButton::clicked, this,
                [this, candidate] { chooseCandidate(candidate); });
        grid_->addWidget(tile, i / kColumns, i % kColumns, Qt::AlignLeft | Qt::AlignTop);
    }
    // The first unused row and column take all the spare room, which packs the tiles to the top
    // left. Seven candidates fill rows 0 to 2, and the stretch goes to row (7 + 2) / 3 = 3.
    grid_->setRowStretch(int(candidates_->size() + kColumns - 1) / kColumns, 1);
    grid_->setColumnStretch(kColumns, 1);
}

// Words that give no path leave the present results alone. Every search that does start takes the
// next generation number, and only the newest one may write its outcome.
QCoro::Task<> PhotoFinderPage::searchPhotoCandidates(QString words) {
    QPointer self(this);
    const std::optional<QString> path = candidatesPath(item_, words);
    if (!path) co_return;
    const int mine = ++searchGeneration_;
    candidates_.reset();
    render();
    try {
        const QJsonValue reply = co_await api().apiGet(*path);
        // An older search finishing later would show candidates for words no longer asked.
        if (!self || mine != searchGeneration_) co_return;
        const QJsonObject answer = reply.toObject();
        // Shows the query the server used, but only into an empty field, so words typed while the
        // request ran are not overwritten.
        if (search_->text().isEmpty()) search_->setText(textOf(answer, QStringLiteral("query")));
        QList<QJsonObject> found;
        for (const QJsonValue& v : answer.value(QStringLiteral("candidates")).toArray())
            if (v.isObject()) found << v.toObject();
        candidates_ = found;
        render();
    } catch (const std::exception& e) {
        // An older search that fails must not wipe out the results of a newer one, nor report its
        // error.
        if (!self || mine != searchGeneration_) co_return;
        // An empty list rather than none, so that render() leaves the spinner and shows the text
        // for no results.
        candidates_ = QList<QJsonObject>{};
        render();
        showErrorSnack(this, e);
    }
}

// Nothing is sent until the user has confirmed. After that the outcome is up to upload(), which
// closes the page or reports the error.
QCoro::Task<> PhotoFinderPage::chooseCandidate(QJsonObject candidate) {
    QPointer self(this);
    const bool yes =
        co_await confirmCandidate(this, candidate, textOf(item_, QStringLiteral("name")));
    if (!self || !yes) co_return;
    const std::optional<QString> path =
        itemActionPath(item_, QStringLiteral("/services/"), QStringLiteral("photo-from-search"));
    if (!path) co_return;
    QJsonObject body;
    // The candidate's choice value goes back as it came; nothing else of the candidate is sent.
    body.insert(QStringLiteral("choice"), candidate.value(QStringLiteral("choice")));
    co_await upload(*path, body);
}

void PhotoFinderPage::searchGoogle() {
    openExternalUrl(imageSearchUrl(search_->text(), textOf(item_, QStringLiteral("name"))));
}

QCoro::Task<> PhotoFinderPage::pasteLink() {
    QPointer self(this);
    // The clipboard is read once, before the dialog first opens. The result stays the same through
    // the loop, as linkToSend gets it together with each typed text.
    const PastedLink pasted = pastePrefill(platform::clipboard().text());
    QString field = pasted.field;
    // A link that cannot be sent is said, and the dialog opens again on what was typed.
    while (true) {
        const std::optional<QString> typed = co_await askForLink(this, field);
        if (!self || !typed) co_return;
        const QString link = linkToSend(*typed, pasted);
        // An empty link ends the whole thing quietly, while a link with a problem is reported and
        // asked for again.
        if (link.isEmpty()) co_return;
        if (const std::optional<QString> problem = pastedLinkProblem(link)) {
            showErrorSnack(this, *problem);
            field = *typed;
            continue;
        }
        const std::optional<QString> path =
            itemActionPath(item_, QStringLiteral("/services/"), QStringLiteral("photo-from-link"));
        if (!path) co_return;
        QJsonObject body;
        body.insert(QStringLiteral("url"), link);
        co_await upload(*path, body);
        co_return;
    }
}

QCoro::Task<> PhotoFinderPage::fromMyPhone() {
    QPointer self(this);
    const std::optional<QByteArray> picked = co_await pickPhotoForUpload(this, {1600, 1600, 88});
    if (!self || !picked) co_return;
    const std::optional<QString> path =
        itemActionPath(item_, QStringLiteral("/store/items/"), QStringLiteral("photos"));
    if (!path) co_return;
    QJsonObject body;
    // Base64 lets the bytes travel inside JSON and is plain ASCII, so fromLatin1 loses nothing. It
    // adds a third in size: 300 KB become 400 KB.
    body.insert(QStringLiteral("image_base64"), QString::fromLatin1(picked->toBase64()));
    co_await upload(*path, body);
}

// The common end of all three sources. While busy_ is set, render() shows the spinner and disables
// the action buttons.
QCoro::Task<> PhotoFinderPage::upload(QString path, QJsonObject body) {
    QPointer self(this);
    busy_ = true;
    render();
    try {
        co_await api().apiPost(path, body);
        if (!self) co_return;
        // Cleared before accept(), so that whoever resumes when the dialog closes no longer sees
        // it busy. No member is touched after accept().
        busy_ = false;
        accept();
        co_return;
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
    // Reached only after a failure: the candidates come back and the buttons work again, so the
    // user can try another way on the same page.
    busy_ = false;
    render();
}

QCoro::Task<bool> openPhotoFinder(QWidget* context, QJsonObject item) {
    QPointer<PhotoFinderPage> finder = new PhotoFinderPage(std::move(item), context);
    if (context && context->window()) {
        // At most 640 wide and 88 percent of the window's height: a window of 1000 by 800 gives
        // 640 by 704.
        const QSize room = context->window()->size();
        finder->resize(std::min(640, room.width()), int(room.height() * 0.88));
    }
    const int answer = co_await openAndWait(finder);
    // The context may have destroyed the finder during the wait. Otherwise its deletion is left to
    // the event loop, as this may be running inside a call from the dialog.
    if (finder) finder->deleteLater();
    co_return answer == QDialog::Accepted;
}

}  // namespace zamo
