/*
 * Lists a person's papers by kind and lets the user add, open and remove them. papers_ drives the
 * display: unset shows a spinner, and a list, even an empty one, shows a card for each kind.
 * Adding and removing go through papersRequest, whose reply carries the list that replaces
 * papers_, so a change needs no second GET. The two dialogs at the end are coroutines that return
 * nothing when cancelled, which ends the adding before anything is sent. After each wait the panel
 * checks that it still exists before touching its members.
 */
#include "staff/screens/team/staff_papers_panel.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/photos/image_viewer_page.h"
#include "core/platform/platform.h"
#include "core/shell/navigator.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/form_field.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/section_header.h"
#include "core/ui/setting_row.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

// Any other kind, "other" included, gets the notes icon.
QString kindIcon(const QString& kind) {
    if (kind == u"kebele_id") return QStringLiteral("badge");
    if (kind == u"fayda_id") return QStringLiteral("fingerprint");
    if (kind == u"guarantor") return QStringLiteral("hand");
    return QStringLiteral("notes");
}

// The path is taken by value, so the coroutine's frame keeps its own copy while the download is
// suspended. If the loader lambda in openStaffPaper were itself a coroutine, it would read its
// captures from a lambda object that might be gone by then.
QCoro::Task<QByteArray> downloadPaper(QString path, bool console) {
    co_return co_await api().downloadFile(path, console);
}

// The bytes of a picked PDF, or none when it cannot be read; a file above the server's cap is
// refused before any of it is read.
std::optional<QByteArray> readPdf(QWidget* context, const PickedFile& file) {
    if (QFileInfo(file.path).size() > maxPaperBytes) {
        showErrorSnack(context, zamo::tr("The file is too large (at most 10 MB)"));
        return std::nullopt;
    }
    QFile f(file.path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // Reads at most one byte more than the cap. That extra byte shows a file that is larger than
    // its reported size, for example one that grew after the check above, without loading all of
    // it.
    const QByteArray bytes = f.read(maxPaperBytes + 1);
    // Covers an empty file as well as a failed read; neither gives a paper to send.
    if (bytes.isEmpty()) return std::nullopt;
    if (bytes.size() > maxPaperBytes) {
        showErrorSnack(context, zamo::tr("The file is too large (at most 10 MB)"));
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

// The heading and the privacy line are added once and stay. render() swaps only the content below
// them, first with the spinner and then with the cards.
StaffPapersPanel::StaffPapersPanel(PapersBase base, QWidget* parent)
    : QWidget(parent), base_(std::move(base)) {
    setObjectName(QStringLiteral("staffPapers"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 8, 0, 8);
    column_->setSpacing(8);
    column_->addWidget(new SectionHeader(zamo::tr("ID and guarantor")));
    auto* privacy =
        themeLabel(QStringLiteral("staffPapersPrivacy"),
                   zamo::tr("Kept privately: only you see them (not even Zamo support)."),
                   mutedTextColor, 12, 400);
    privacy->setWordWrap(true);
    column_->addWidget(privacy);
    render();
    loadStaffPapers();
}

// For the paper with id 12 this gives the base path plus "/12", which the removal uses; with the
// action "file" it ends in "/12/file".
QString StaffPapersPanel::paperPath(const StaffPaper& paper, const QString& action) const {
    QString path = base_.path + u'/' + QString::number(intOf(paper, QStringLiteral("id")));
    if (!action.isEmpty()) path += u'/' + action;
    return path;
}

void StaffPapersPanel::render() {
    auto* fresh = new QWidget;
    auto* list = new QVBoxLayout(fresh);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(8);
    // Nothing here sets papers_ back to unset, so the spinner stands only until the first load has
    // ended.
    if (!papers_) {
        auto* spinner = new BusySpinner(28);
        spinner->setObjectName(QStringLiteral("staffPapersSpinner"));
        list->addWidget(spinner, 0, Qt::AlignHCenter);
    } else {
        for (const QString& kind : staffPaperKinds()) list->addWidget(kindCard(kind));
    }
    if (content_) {
        column_->replaceWidget(content_, fresh);
        content_->deleteLater();
    } else {
        column_->addWidget(fresh);
    }
    content_ = fresh;
}

// Reads papers_ without a test, so it may be called only once the list is set; render() calls it
// in that branch alone.
QWidget* StaffPapersPanel::kindCard(const QString& kind) {
    const QList<StaffPaper> mine = papersOfKind(*papers_, kind);
    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);

    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    auto* glyph = new QLabel;
    glyph->setPixmap(
        iconPixmap(kindIcon(kind), mine.isEmpty() ? mutedTextColor() : accentColor(), 22));
    head->addWidget(glyph);
    head->addWidget(themeLabel(QString(), paperKindLabel(kind), textColor, 15, 700));
    // A kind without papers is marked in the warning colour, except "other", for which none is
    // expected.
    if (mine.isEmpty() && kind != u"other")
        head->addWidget(themeLabel(QStringLiteral("paperNotAdded_") + kind, zamo::tr("Not added"),
                                   warningColor, 12, 600));
    head->addStretch();
    auto* add = new IconButton(QStringLiteral("add"), zamo::tr("Add"));
    add->setObjectName(QStringLiteral("paperAdd_") + kind);
    add->setIconColor(accentColor);
    // During an upload the button is disabled on all cards, because render() builds them all anew
    // with the current busy_.
    add->setEnabled(!busy_);
    connect(add, &QAbstractButton::clicked, this, [this, kind] { addStaffPaper(kind); });
    head->addWidget(add);
    rows->addLayout(head);

    for (const StaffPaper& paper : mine) {
        const qint64 id = intOf(paper, QStringLiteral("id"));
        auto* row =
            new SettingRow(QStringLiteral("paperRow%1").arg(id),
                           isPdfPaper(paper) ? QStringLiteral("receipt") : QStringLiteral("image"),
                           paperRowText(paper));
        row->setIconName(isPdfPaper(paper) ? QStringLiteral("receipt") : QStringLiteral("image"),
                         mutedTextColor);
        row->setTitleStyle(textColor, 400);
        row->setContentsMargins(24, 0, 0, 0);
        auto* remove = new IconButton(QStringLiteral("delete"), zamo::tr("Remove"));
        remove->setObjectName(QStringLiteral("paperRemove%1").arg(id));
        // Both lambdas of a row hold a copy of the paper, as the list it came from is local to
        // this call.
        connect(remove, &QAbstractButton::clicked, this,
                [this, paper] { removeStaffPaper(paper); });
        row->setTrailing(remove);
        row->setOnTap([this, paper] { openStaffPaper(paper); });
        rows->addWidget(row);
    }
    auto* card = new AppCard(body);
    card->setObjectName(QStringLiteral("paperCard_") + kind);
    card->setPadding(QMargins(14, 8, 8, 8));
    return card;
}

QCoro::Task<> StaffPapersPanel::loadStaffPapers() {
    QPointer self(this);
    try {
        const QJsonValue reply = co_await papersRequest(base_, QStringLiteral("GET"), base_.path);
        if (!self) co_return;
        papers_ = papersOf(reply);
    } catch (const std::exception& e) {
        if (!self) co_return;
        // An error also ends in a list, so the spinner gives way to the cards and their add
        // buttons instead of turning on.
        papers_ = QList<StaffPaper>();
        showErrorSnack(this, e);
    }
    render();
    Q_EMIT loaded();
}

// Asks for the source, then the file, then the details, and only then uploads; leaving any of
// these steps ends it with nothing changed. The kind is taken by value because render() below
// discards the button whose lambda held the original.
QCoro::Task<> StaffPapersPanel::addStaffPaper(QString kind) {
    if (busy_) co_return;
    QPointer self(this);
    const std::optional<QString> source = co_await paperSourceSheet(this, kind);
    if (!self || !source) co_return;
    std::optional<QByteArray> bytes;
    if (*source == u"pdf") {
        const FileTypeGroup pdf{QStringLiteral("PDF"), QStringLiteral("application/pdf"),
                                QStringLiteral("pdf")};
        const std::optional<PickedFile> file = co_await platform::filePicker().pickFile(this, pdf);
        if (!self || !file) co_return;
        // readPdf has already told the user when the file is too large; here an unset result only
        // has to end the adding.
        bytes = readPdf(this, *file);
    } else {
        const ImagePickOptions options{2200, 2200, 88};
        const std::optional<PickedImage> picture =
            co_await platform::imagePicker().pickImage(this, PhotoSource::Gallery, options);
        if (!self || !picture) co_return;
        // A picture above the cap gets a message and an empty one does not. Both leave bytes
        // unset.
        if (picture->bytes.size() > maxPaperBytes)
            showErrorSnack(this, zamo::tr("The file is too large (at most 10 MB)"));
        else if (!picture->bytes.isEmpty())
            bytes = picture->bytes;
    }
    // The common exit for both sources, so that the details are not asked for a paper that cannot
    // be sent.
    if (!bytes) co_return;
    const std::optional<PaperDetails> details = co_await paperDetailsDialog(this, kind);
    if (!self || !details) co_return;
    // Set only after the last dialog, so the cancelled paths above have nothing to reset. The
    // render that follows shows the disabled add buttons.
    busy_ = true;
    render();
    try {
        const QJsonObject body = newPaperBody(kind, details->number, details->note, *bytes);
        // The body now carries the paper. Dropping the raw bytes keeps up to 10 MB from being held
        // beside it for the whole upload.
        bytes.reset();
        const QJsonValue reply =
            co_await papersRequest(base_, QStringLiteral("POST"), base_.path, body);
        if (!self) co_return;
        papers_ = papersOf(reply);
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
    // Success and failure meet here, so the add buttons come back either way. changed() follows a
    // failed upload too, with papers_ as it was before; a listener cannot take it as proof that a
    // paper was stored.
    busy_ = false;
    render();
    Q_EMIT changed();
}

// The paper is a copy in the coroutine's frame, so it outlives its row if the cards are rebuilt
// while the question is open. An error leaves papers_ as it was, and the row stays.
QCoro::Task<> StaffPapersPanel::removeStaffPaper(StaffPaper paper) {
    QPointer self(this);
    const bool sure = co_await confirmDialog(this, zamo::tr("Remove this paper?"),
                                             paperKindLabel(textOf(paper, QStringLiteral("kind"))),
                                             zamo::tr("Remove"), zamo::tr("Cancel"));
    if (!self || !sure) co_return;
    try {
        const QJsonValue reply =
            co_await papersRequest(base_, QStringLiteral("DELETE"), paperPath(paper));
        if (!self) co_return;
        papers_ = papersOf(reply);
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
    render();
    Q_EMIT changed();
}

// A PDF leaves the app: a POST asks the server for a link, which is opened outside. A photo stays
// inside: the viewer page is pushed at once and gets a loader for the bytes.
QCoro::Task<> StaffPapersPanel::openStaffPaper(StaffPaper paper) {
    QPointer self(this);
    if (isPdfPaper(paper)) {
        try {
            const QJsonValue reply = co_await papersRequest(
                base_, QStringLiteral("POST"), paperPath(paper, QStringLiteral("link")));
            if (!self) co_return;
            const QString url = textOf(reply.toObject(), QStringLiteral("url"));
            // absoluteUrl comes first, as the system's opener needs a full address and cannot
            // resolve a path relative to the server.
            openExternalUrl(QUrl(api().absoluteUrl(url)));
        } catch (const std::exception& e) {
            if (!self) co_return;
            showErrorSnack(this, e);
        }
        co_return;
    }
    Navigator* nav = Navigator::of(this);
    // Without a navigator above the panel there is nowhere to push the viewer, and the tap does
    // nothing.
    if (!nav) co_return;
    // The base path whole, "/admin/api" included, with the operator's token for the console.
    const QString path = paperPath(paper, QStringLiteral("file"));
    const bool console = base_.console;
    // Captures the path and the flag, not the panel, so the viewer can still load after the panel
    // is gone.
    ImageViewerPage::Loader loader = [path, console] { return downloadPaper(path, console); };
    nav->push(new ImageViewerPage(paperKindLabel(textOf(paper, QStringLiteral("kind"))),
                                  std::move(loader)));
}

// Gives "gallery" or "pdf", the values addStaffPaper tells apart, or nothing when the sheet is
// closed without a choice.
QCoro::Task<std::optional<QString>> paperSourceSheet(QWidget* context, QString kind) {
    auto* sheet = new QDialog(context);
    sheet->setObjectName(QStringLiteral("paperSourceSheet"));
    // The sheet deletes itself on closing, so it must not be touched after the wait. That is why
    // the choice is kept in a shared string, owned by the tap handlers and this coroutine
    // together.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout* column =
        dialogColumn(sheet, QStringLiteral("paperSourceTitle"), paperKindLabel(kind));
    auto answer = std::make_shared<QString>();
    // Capturing by reference is fine for this helper, which runs only before the wait. The tap
    // handler inside it runs later and so takes its values by copy.
    const auto choice = [&](const QString& name, const QString& iconName, const QString& text,
                            const QString& value) {
        auto* row = new SettingRow(name, iconName, text);
        row->setOnTap([sheet, answer, value] {
            *answer = value;
            sheet->accept();
        });
        column->addWidget(row);
    };
    choice(QStringLiteral("paperFromGallery"), QStringLiteral("image"), zamo::tr("Choose a photo"),
           QStringLiteral("gallery"));
    choice(QStringLiteral("paperFromPdf"), QStringLiteral("receipt"), zamo::tr("Choose a PDF file"),
           QStringLiteral("pdf"));
    const int result = co_await openAndWait(sheet);
    if (result != QDialog::Accepted || answer->isEmpty()) co_return std::nullopt;
    co_return *answer;
}

// Unlike the source sheet, this dialog does not delete itself on closing, because its fields are
// read afterwards. The QPointer turns null if the context is destroyed during the wait and takes
// the dialog with it.
QCoro::Task<std::optional<PaperDetails>> paperDetailsDialog(QWidget* context, QString kind) {
    QPointer<QDialog> dialog = new QDialog(context);
    dialog->setObjectName(QStringLiteral("paperDetailsDialog"));
    QVBoxLayout* column =
        dialogColumn(dialog, QStringLiteral("paperDetailsTitle"), paperKindLabel(kind));
    dialog->setMinimumWidth(380);
    // Stays null for a guarantor, who has no ID number field; the details then carry an empty
    // number.
    QLineEdit* number = nullptr;
    if (kind != u"guarantor") {
        number =
            formField(QStringLiteral("paperNumber"), zamo::tr("ID number (optional)"), QString());
        column->addWidget(number);
    }
    QLineEdit* note =
        formField(QStringLiteral("paperNote"),
                  kind == u"guarantor" ? zamo::tr("Guarantor's name and phone (optional)")
                                       : zamo::tr("Note (optional)"),
                  QString());
    if (kind == u"kebele_id") note->setPlaceholderText(zamo::tr("e.g. front side"));
    column->addWidget(note);
    const DialogAnswers answers =
        dialogAnswers(dialog, column, QStringLiteral("paperDetails"), zamo::tr("Save"));
    QObject::connect(answers.confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    const int result = co_await openAndWait(dialog);
    if (!dialog) co_return std::nullopt;
    // Copies the texts out before the dialog, which owns both fields, is handed to deleteLater.
    PaperDetails details{number ? number->text() : QString(), note->text()};
    dialog->deleteLater();
    if (result != QDialog::Accepted) co_return std::nullopt;
    co_return details;
}

}  // namespace zamo
