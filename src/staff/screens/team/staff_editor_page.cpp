/*
 * Builds the form that adds a staff member or edits an existing one, and runs its save, photo and
 * delete requests. The role control and the switches write straight into draft_ and call render(),
 * while the text fields are copied into draft_ by readFields() just before a save is checked. The
 * request methods are coroutines that share saving_, which shuts out a second save or delete while
 * one is running, and they test that the page still exists after waiting. A finished save or
 * delete emits done(), on which openStaffEditor() pops the page and answers true to its caller.
 */
#include "staff/screens/team/staff_editor_page.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

#include "core/api/api_session.h"
#include "core/api/idempotent_post.h"
#include "core/api/json_fields.h"
#include "core/api/record_path.h"
#include "core/i18n/translate.h"
#include "core/photos/photo_crop_page.h"
#include "core/photos/photo_upload.h"
#include "core/platform/platform.h"
#include "core/shell/home/section_page.h"
#include "core/shell/navigator.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/buttons.h"
#include "core/ui/check_toggle.h"
#include "core/ui/choice_chips.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/form_field.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/save_shortcut.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/setting_row.h"
#include "core/ui/theme_label.h"
#include "core/ui/thumbnail_loader.h"
#include "staff/screens/team/staff_feedback_panel.h"
#include "staff/screens/team/staff_papers_panel.h"

namespace zamo {

namespace {

// Diameter of the face in pixels. The badge starts at 112 - 30 = 82 and is 36 wide, so it ends at
// 118, and half of its 3-pixel outline takes it to 119.5. That is why the button is made 8 pixels
// larger than the face.
constexpr int kPhotoSide = 112;

// The large round face with a camera badge: the picked photo, else the stored one, else a
// person icon. A press picks a new one.
class PhotoButton : public QAbstractButton {
public:
    explicit PhotoButton(QWidget* parent = nullptr) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("staffPhoto"));
        setAccessibleName(zamo::tr("Photo"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(kPhotoSide + 8, kPhotoSide + 8);
    }
    // Bytes that can't be decoded give a null image, and paintEvent() then falls back to the
    // stored photo or the icon.
    void showPicked(const QByteArray& bytes) {
        picked_ = QImage::fromData(bytes);
        update();
    }
    // Without an address stored_ stays an empty QUrl, which is not valid, so paintEvent() never
    // asks the loader for it.
    void showStored(const std::optional<QString>& address) {
        if (!address) return;
        stored_ = QUrl(*address);
        ThumbnailLoader::instance().repaintWhenLoaded(this, stored_);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF circle(0, 0, kPhotoSide, kPhotoSide);
        QImage face = picked_;
        // The stored photo is looked up again on each paint, so one that arrives late shows at the
        // next repaint; a null image leads to the person icon.
        if (face.isNull() && stored_.isValid()) face = ThumbnailLoader::instance().image(stored_);
        QPainterPath round;
        round.addEllipse(circle);
        if (!face.isNull()) {
            p.save();
            p.setClipPath(round);
            // Expanding fills the whole circle and lets the longer side run over. A 200 x 100
            // photo becomes 224 x 112 and is drawn from x = (112 - 224) / 2 = -56, so the clip
            // keeps its middle.
            const QImage square = face.scaled(
                kPhotoSide, kPhotoSide, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            p.drawImage(
                QPointF((kPhotoSide - square.width()) / 2.0, (kPhotoSide - square.height()) / 2.0),
                square);
            p.restore();
        } else {
            p.fillPath(round, colorWithOpacity(accentColor(), 0.14));
            paintIcon(p, circle.adjusted(30, 30, -30, -30), QStringLiteral("person"),
                      accentColor());
        }
        if (hasFocus()) {
            p.setPen(QPen(accentColor(), 2, Qt::DotLine));
            p.drawEllipse(circle.adjusted(1, 1, -1, -1));
        }
        // Painted last and outside the clip, so that it lies over the edge of the face.
        const QRectF badge(kPhotoSide - 30, kPhotoSide - 30, 36, 36);
        p.setPen(QPen(cardColor(), 3));
        p.setBrush(accentColor());
        p.drawEllipse(badge);
        paintIcon(p, badge.adjusted(9, 9, -9, -9), QStringLiteral("add_a_photo"), Qt::white);
    }
    // QAbstractButton itself presses on Space; Return and Enter are added here so that the
    // keyboard works as on a push button.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    QImage picked_;
    QUrl stored_;
};

// Wraps a field with an optional line of help below it. The layout makes the field a child of the
// returned box, so hiding the box hides both; the caller has to place the box, which has no parent
// yet.
QWidget* captionedField(QLineEdit* field, const QString& helper) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(field);
    if (!helper.isEmpty()) {
        auto* help = themeLabel(QString(), helper, mutedTextColor, 12, 400);
        help->setWordWrap(true);
        column->addWidget(help);
    }
    return box;
}

}  // namespace

// Builds the widgets once, in one of two shapes: adding has a role choice, editing has a fixed
// role, the switches, delete and the panels. Members for widgets of the other shape are not set
// here, so render() tests them before use.
StaffEditorPage::StaffEditorPage(std::optional<Employee> person, QWidget* parent)
    : QWidget(parent), draft_(staffDraftFor(person)) {
    setObjectName(QStringLiteral("staffEditor"));
    const bool adding = draft_.isNewPerson();
    // One key for the life of the page: pressing Save again after a failed POST sends the same
    // key, by which a server can tell a repeat from a second new person.
    if (adding) key_ = newIdempotencyKey();
    QVBoxLayout* column = scrollingColumn(this, 640, QMargins(20, 16, 20, 32));
    auto* body = new QWidget;
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(14);

    auto* photo = new PhotoButton;
    photo_ = photo;
    if (person)
        photo->showStored(api().photoUrl(
            person->value(QStringLiteral("photo_url")).isString()
                ? std::optional<QString>(person->value(QStringLiteral("photo_url")).toString())
                : std::nullopt));
    // The returned task is dropped on purpose of the call: a QCoro task starts at once and runs on
    // without an owner, so the coroutine must itself check that the page is still there.
    connect(photo_, &QAbstractButton::clicked, this, [this] { pickEmployeePhoto(); });
    auto* photoRow = new QHBoxLayout;
    photoRow->addStretch();
    photoRow->addWidget(photo_);
    photoRow->addStretch();
    form->addLayout(photoRow);

    name_ = formField(QStringLiteral("staffName"), zamo::tr("Name"), QStringLiteral("person"));
    name_->setText(draft_.name);
    form->addWidget(name_);
    phone_ = formField(QStringLiteral("staffPhone"), zamo::tr("Phone (optional)"),
                       QStringLiteral("phone"));
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    phone_->setText(draft_.phone);
    // Connected after setText(), because render() uses commissionBox_ and save_, which are created
    // further down. The render on each keystroke keeps the subtitle of the own-phone row in step
    // with the number being typed.
    connect(phone_, &QLineEdit::textChanged, this, [this] { render(); });
    form->addWidget(phone_);

    if (adding) {
        role_ = new SegmentedControl(
            QStringLiteral("staffRole"),
            {{QStringLiteral("staffRoleBarber"), staffRoleLabel(QStringLiteral("barber")), {}},
             {QStringLiteral("staffRoleCashier"), zamo::tr("Cashier"), {}}});
        // Index 0 is barber and 1 is cashier, in the order of the list above; the handler below
        // maps them back, so a change of order must be made in all three places. Chosen before
        // connecting, so that no render() runs on a half-built form.
        role_->setChosen(draft_.role == u"cashier" ? 1 : 0);
        connect(role_, &SegmentedControl::chosenChanged, this, [this](int index) {
            draft_.role = index == 1 ? QStringLiteral("cashier") : QStringLiteral("barber");
            render();
        });
        form->addWidget(role_);
    } else {
        form->addWidget(themeLabel(QStringLiteral("staffRoleText"), staffRoleLabel(draft_.role),
                                   textColor, 15, 600));
    }

    commission_ = formField(QStringLiteral("staffCommission"), zamo::tr("Commission %"),
                            QStringLiteral("percent"));
    commission_->setInputMethodHints(Qt::ImhDigitsOnly);
    commission_->setText(draft_.commission);
    // The box is kept, not just the field, so that render() can hide the field and its help
    // together for anyone who is not a barber.
    commissionBox_ = captionedField(
        commission_, zamo::tr("Share of each sale paid to this person (0 if salaried)"));
    form->addWidget(commissionBox_);

    pin_ =
        formField(QStringLiteral("staffPin"),
                  adding ? zamo::tr("PIN (optional)") : zamo::tr("New PIN (leave empty to keep)"),
                  QStringLiteral("lock"), true);
    pin_->setMaxLength(4);
    pin_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    form->addWidget(
        captionedField(pin_, adding ? zamo::tr("Leave empty and the app makes one") : QString()));

    if (!adding) {
        // Makes one on/off row. It hands the toggle back through the last argument, for render()
        // to update, and returns the row for callers that change its subtitle later.
        const auto switchRow = [&](const QString& name, const QString& iconName,
                                   const QString& title, const QString& subtitle, bool* flag,
                                   CheckToggle** toggle) {
            auto* row = new SettingRow(name, iconName, title, subtitle);
            *toggle = new CheckToggle;
            (*toggle)->setAccessibleName(title);
            // The row is the control; the box only shows its state.
            (*toggle)->setAttribute(Qt::WA_TransparentForMouseEvents);
            (*toggle)->setFocusPolicy(Qt::NoFocus);
            row->setTrailing(*toggle);
            // The tap flips the value in draft_ and render() copies it to the toggle, so draft_
            // stays the one source. flag points into draft_, a member of this page, and must not
            // be aimed at anything that lives shorter.
            row->setOnTap([this, flag] {
                *flag = !*flag;
                render();
            });
            form->addWidget(row);
            return row;
        };
        switchRow(QStringLiteral("staffWorksHere"), QStringLiteral("badge"), zamo::tr("Works here"),
                  zamo::tr("Turn off when someone leaves; their history is kept"),
                  &draft_.worksHere, &worksHere_);
        staffAppRow_ = switchRow(QStringLiteral("staffOwnApp"), QStringLiteral("smartphone"),
                                 zamo::tr("My Zamo Staff on their own phone"),
                                 staffAppSubtitle(draft_.phone), &draft_.staffApp, &staffApp_);
    }

    save_ = styledButton(QStringLiteral("staffSave"), zamo::tr("Save"), "primary");
    save_->setMinimumHeight(52);
    connect(save_, &QPushButton::clicked, this, [this] { saveEmployee(); });
    saveWithCtrlS(this, save_);
    form->addWidget(save_);

    if (!adding) {
        const qint64 id = intOf(*person, QStringLiteral("id"));
        // Not placed in the form: barActions() hands it out, and openStaffEditor() puts it in the
        // bar of the section.
        delete_ = new IconButton(QStringLiteral("delete"), zamo::tr("Delete"));
        delete_->setObjectName(QStringLiteral("staffDelete"));
        delete_->setIconColor(dangerColor);
        connect(delete_, &QAbstractButton::clicked, this, [this] { deleteEmployee(); });
        const bool owner = api().signIn().role == u"owner";
        // The papers belong to the owner's own sign-in, so a support visit doesn't get the panel.
        // The id goes into the path, 7 giving /employees/7/documents, hence the test that it is
        // positive.
        if (owner && !api().inSupportVisit() && id > 0)
            form->addWidget(new StaffPapersPanel(
                PapersBase{QStringLiteral("/employees/%1/documents").arg(id), false}));
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setObjectName(QStringLiteral("staffDivider"));
        form->addWidget(divider);
        form->addWidget(new StaffFeedbackPanel(id, draft_.name));
    }
    column->addWidget(body);
    column->addStretch();
    // The first render() has to come after all the widgets above, since it uses some of them
    // without a null test.
    render();
}

// Uses the stored name, not the text in the field, so unsaved typing doesn't change the title.
QString StaffEditorPage::title() const {
    if (draft_.isNewPerson()) return zamo::tr("Add staff");
    return zamo::tr("Edit {name}", {{"name", textOf(*draft_.person, QStringLiteral("name"))}});
}

QList<QWidget*> StaffEditorPage::barActions() const {
    if (!delete_) return {};
    return {delete_};
}

// Copies only the text fields; the role and the switches are already in draft_. Anything that
// reads these four values from draft_ must call this first.
void StaffEditorPage::readFields() {
    draft_.name = name_->text();
    draft_.phone = phone_->text();
    draft_.commission = commission_->text();
    draft_.pin = pin_->text();
}

// Brings the widgets in line with draft_ and saving_. It never writes to the text fields, so it
// can run at any time without losing what is being typed.
void StaffEditorPage::render() {
    commissionBox_->setVisible(draft_.role == u"barber");
    if (worksHere_) worksHere_->setChecked(draft_.worksHere);
    if (staffApp_) staffApp_->setChecked(draft_.staffApp);
    if (staffAppRow_) staffAppRow_->setSubtitle(staffAppSubtitle(phone_->text()));
    save_->setText(saving_ ? zamo::tr("Saving…") : zamo::tr("Save"));
    save_->setEnabled(!saving_);
    if (delete_) delete_->setEnabled(!saving_);
}

// Saves in a fixed order: check the draft, create or change the person, send the photo, show the
// PIN of a new person, then emit done(). A failure at any request goes to the one catch below,
// which frees the form and keeps the page open.
QCoro::Task<> StaffEditorPage::saveEmployee() {
    if (saving_) co_return;
    readFields();
    if (const auto problem = staffDraftProblem(draft_)) {
        showErrorSnack(this, *problem);
        co_return;
    }
    // The page can be deleted while a request is pending. No member may be touched after a
    // co_await until self has been tested; the locals live in the coroutine and remain usable.
    QPointer self(this);
    saving_ = true;
    render();
    const QString name = draft_.name.trimmed();
    std::optional<QString> shownPin;
    try {
        qint64 id = 0;
        if (draft_.isNewPerson()) {
            const QJsonObject body = newEmployeeBody(draft_);
            const QJsonValue reply = co_await postWithKey(QStringLiteral("/employees"), body, key_);
            if (!self) co_return;
            // The id exists only once the server has replied, and the photo request below needs
            // it. The PIN to show is also taken from the reply, not from the field.
            id = intOf(reply.toObject(), QStringLiteral("id"));
            shownPin = textOf(reply.toObject(), QStringLiteral("pin"));
        } else {
            const QJsonValue personId = draft_.person->value(QStringLiteral("id"));
            const auto path = recordPath(QStringLiteral("/employees"), personId);
            // Thrown rather than returned, so that the catch below resets saving_ and shows the
            // message as for a failed request.
            if (!path) throw ApiError(zamo::tr("Person not found"), 404);
            const QJsonObject body = employeeChangesBody(draft_);
            co_await api().apiPatch(*path, body);
            if (!self) co_return;
            id = personId.toInteger();
        }
        // The typed PIN has gone to the server; it is not kept here.
        pin_->clear();
        draft_.pin.clear();
        if (!picked_.isEmpty()) {
            // The photo has its own request after the person's. picked_ is emptied only once that
            // succeeds, so when editing, a failed upload is tried again by the next Save.
            const auto photoPath =
                recordPath(QStringLiteral("/employees"), QJsonValue(id), QStringLiteral("photo"));
            if (!photoPath) throw ApiError(zamo::tr("Person not found"), 404);
            // Base64 turns every 3 bytes into 4 characters, so a 300 KB photo adds about 400 KB to
            // the body.
            const QJsonObject photoBody{{"image_base64", QString::fromLatin1(picked_.toBase64())}};
            co_await api().apiPost(*photoPath, photoBody);
            if (!self) co_return;
            picked_.clear();
        }
        if (shownPin) {
            // saving_ is still true while this dialog is open, so the form can't be saved again
            // behind it, and done() waits until the dialog has closed.
            co_await newPinDialog(this, name, *shownPin);
            shownPin->fill(u'0');
            shownPin.reset();
            if (!self) co_return;
        }
    } catch (const std::exception& e) {
        if (shownPin) shownPin->fill(u'0');
        if (!self) co_return;
        saving_ = false;
        render();
        showErrorSnack(this, e);
        co_return;
    }
    saving_ = false;
    render();
    Q_EMIT done();
}

// Two steps, pick and crop; leaving either one without a result keeps the earlier choice. The
// photo is held in picked_ and goes to the server only with the next save.
QCoro::Task<> StaffEditorPage::pickEmployeePhoto() {
    QPointer self(this);
    const ImagePickOptions options{1400, 1400, 85};
    const std::optional<QByteArray> shrunk = co_await pickPhotoForUpload(this, options);
    if (!self || !shrunk) co_return;
    // A face: the crop page's round guide and its 512-pixel square.
    const std::optional<QByteArray> cropped = co_await openPhotoCropper(this, *shrunk);
    if (!self || !cropped) co_return;
    picked_ = *cropped;
    // The cast holds because the constructor always puts a PhotoButton in photo_; keep the two
    // together.
    static_cast<PhotoButton*>(photo_)->showPicked(picked_);
    render();
}

// Asks first, then sends the delete. A person not yet created has no record to delete, so the call
// ends at once.
QCoro::Task<> StaffEditorPage::deleteEmployee() {
    if (saving_ || draft_.isNewPerson()) co_return;
    QPointer self(this);
    const QString name = textOf(*draft_.person, QStringLiteral("name"));
    // Named first: GCC 12 destroys braced temporaries inside an awaited call's arguments twice.
    const TrValues values{{"name", name}};
    const QString question = zamo::tr("Delete {name}?", values);
    // clang-format off
    const QString message = zamo::tr("If {name} already has sales, they are turned off instead, so your reports keep their history.", values);
    // clang-format on
    const bool sure = co_await confirmDialog(this, question, message, zamo::tr("Delete"),
                                             zamo::tr("Cancel"), ConfirmKind::Destructive);
    if (!self || !sure) co_return;
    const auto path =
        recordPath(QStringLiteral("/employees"), draft_.person->value(QStringLiteral("id")));
    if (!path) co_return;
    // Set only after the question is answered with yes, so declining leaves the form as it was.
    saving_ = true;
    render();
    try {
        const QJsonValue reply = co_await api().apiDelete(*path);
        if (!self) co_return;
        // The reply's flag tells whether the person was deleted or not, and the text is chosen by
        // it. Either way the request succeeded, so the page closes through done().
        showMessageBar(
            this, deleteOutcomeText(name, flagOf(reply.toObject(), QStringLiteral("deleted"))));
    } catch (const std::exception& e) {
        if (!self) co_return;
        saving_ = false;
        render();
        showErrorSnack(this, e);
        co_return;
    }
    saving_ = false;
    render();
    Q_EMIT done();
}

// Shows a new person's PIN and returns when the dialog has closed. The strings are taken by value
// because a coroutine may outlive the caller's arguments.
QCoro::Task<> newPinDialog(QWidget* context, QString name, QString pin) {
    auto* dialog = new QDialog(context);
    dialog->setObjectName(QStringLiteral("newPinDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout* column = dialogColumn(dialog, QStringLiteral("newPinTitle"),
                                       zamo::tr("PIN for {name}", {{"name", name}}));
    auto* shown = new QLabel(pin);
    shown->setObjectName(QStringLiteral("newPinValue"));
    shown->setAlignment(Qt::AlignCenter);
    // Keeps the PIN from being selected and copied out of the label.
    shown->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont big = shown->font();
    big.setPixelSize(40);
    big.setBold(true);
    big.setLetterSpacing(QFont::AbsoluteSpacing, 8);
    shown->setFont(big);
    shown->setAccessibleName(zamo::tr("PIN for {name}", {{"name", name}}));
    column->addWidget(shown);
    auto* written =
        styledButton(QStringLiteral("newPinWritten"), zamo::tr("Written down"), "primary");
    QObject::connect(written, &QPushButton::clicked, dialog, &QDialog::accept);
    column->addWidget(written);
    written->setDefault(true);
    pin.fill(u'0');
    // The dialog deletes itself on closing, so the label may be gone when the wait ends; the
    // pointer then reads null.
    QPointer<QLabel> label(shown);
    co_await openAndWait(dialog);
    // Nothing of the PIN stays behind once it was written down.
    if (label) label->clear();
}

// Opens the editor and waits until it is left. True means a save or delete was completed; false
// means the page was left without one, or that context has no navigator.
QCoro::Task<bool> openStaffEditor(QWidget* context, std::optional<Employee> person) {
    Navigator* nav = Navigator::of(context);
    if (!nav) co_return false;
    // Shared between this coroutine and the handler below, so the value stays alive for whichever
    // of them ends last.
    auto answer = std::make_shared<bool>(false);
    auto* page = new StaffEditorPage(std::move(person));
    auto* section = new SectionPage(page->title(), page);
    section->setObjectName(QStringLiteral("staffEditorSection"));
    for (QWidget* action : page->barActions()) section->addBarAction(action);
    QPointer<SectionPage> guard(section);
    // Queued: the page that asks is deleted by the pop, so it must have returned first.
    QObject::connect(
        page, &StaffEditorPage::done, section,
        [guard, answer] {
            // The answer is set before the pop, because the pop is what lets pushAndWait() return
            // and the value be read.
            if (!guard) return;
            *answer = true;
            if (Navigator* n = Navigator::of(guard)) n->popPage(guard);
        },
        Qt::QueuedConnection);
    co_await nav->pushAndWait(section);
    co_return *answer;
}

}  // namespace zamo
