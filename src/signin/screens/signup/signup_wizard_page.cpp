/*
 * Leads an owner through sign-up, or through adding another business: type, details, items,
 * accounts, team and a done screen, numbered 0 to 5 in step_. rebuild() makes the current step's
 * body anew from the page's members, so input must be written to those members as it is typed or
 * it is lost at the next rebuild. Steps 0 to 2 only collect answers; createBusiness() then creates
 * the business, and from step 3 on there is no way back. The requests are coroutines that can
 * outlive the page, hence the QPointer they check after a wait. While busy_ is set, a further
 * submit is turned away.
 */
#include "signin/screens/signup/signup_wizard_page.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QValidator>
#include <QVariantAnimation>
#include <functional>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/platform/url_opener.h"
#include "core/rules/password_rule.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/form_field.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/initials_avatar.h"
#include "core/ui/message_bar.h"
#include "core/ui/painted_rows.h"
#include "core/ui/price_input.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "signin/screens/entries/telegram_confirm_dialog.h"
#include "signin/screens/signup/business_type_card.h"
#include "signin/screens/signup/signup_dialogs.h"
#include "signin/screens/signup/signup_location_field.h"
#include "signin/screens/till/signed_in_page.h"
#include "signin/signup/signup_session.h"
#include "signin/till/till_connection.h"

namespace zamo {

namespace {

constexpr int kProgressMs = 400;
constexpr int kStepChangeMs = 280;
// Milliseconds, as the two above: the pause between picking a type and moving to step 1.
constexpr int kTypeAdvanceMs = 220;

// A field under its caption with a note under it.
QWidget* noted(const QString& caption, QWidget* input, const QString& note,
               QLabel** noteLabel = nullptr) {
    // Asking for noteLabel creates the label even when the note is empty, so the caller can fill
    // it later, as the password field does.
    QWidget* box = captioned(caption, input);
    if (!note.isEmpty() || noteLabel) {
        auto* label =
            themeLabel(input->objectName() + QStringLiteral("Note"), note, mutedTextColor, 12, 400);
        box->layout()->addWidget(label);
        if (noteLabel) *noteLabel = label;
    }
    return box;
}

// The step's one row of buttons: equal shares, the last one twice as wide.
QHBoxLayout* buttonRow(QList<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    // For two buttons the stretches are 1 and 2, a third and two thirds of the row. A single
    // button is also the last one and fills the row.
    for (int i = 0; i < buttons.size(); ++i)
        row->addWidget(buttons[i], i == buttons.size() - 1 ? 2 : 1);
    return row;
}

// "TB" or "CBE" on the provider's colour.
QLabel* providerBadge(const QString& provider) {
    // Any provider other than "telebirr" gets the CBE badge, so a third provider needs a case of
    // its own here.
    const bool telebirr = provider == QLatin1String("telebirr");
    auto* badge = new QLabel(telebirr ? QStringLiteral("TB") : QStringLiteral("CBE"));
    badge->setObjectName(QStringLiteral("providerBadge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(40, 26);
    badge->setStyleSheet(QStringLiteral("background:%1;color:white;border-radius:8px;"
                                        "font-weight:700;font-size:12px;")
                             .arg((telebirr ? telebirrColor() : cbeColor()).name()));
    return badge;
}

QString roleWord(const QString& role, const BusinessType& type) {
    // Any role other than "cashier" is shown with the business type's own word for its staff.
    return role == QLatin1String("cashier") ? zamo::tr("Cashier") : localStaffWord(type);
}

// The thin line between two rows of a group, painted: a style sheet of its own on each of
// hundreds of rows would be parsed once per row.
// The ready items under their category headings, painted: a long list builds no widget per row,
// only the one field being typed is real.
class SignupItemRowsView : public PaintedRowsView, private PaintedRowsModel {
public:
    // Flattens the grouped items into entries_, one entry per painted row. A category with two
    // items gives a heading and two item rows, the second marked as the last of its group.
    SignupItemRowsView(QList<SignupItemRow>& rows, std::function<void()> ticked)
        : rows_(rows), ticked_(std::move(ticked)) {
        // The view is its own model, so the base class calls back into the overrides below.
        setModel(this, QStringLiteral("itemEditor"));
        setObjectName(QStringLiteral("itemRows"));
        setAccessibleName(zamo::tr("Name"));
        QList<int> shown;
        for (const SignupRowGroup& group : groupItemRows(rows_)) {
            // A group without a category gets no heading.
            if (group.category) {
                shown << int(entries_.size());
                entries_ << Entry{*group.category, -1, false};
            }
            for (int i = 0; i < group.rows.size(); ++i) {
                shown << int(entries_.size());
                // The entry keeps an index into the wizard's list and no copy, so that list must
                // not be shortened or reordered while this view exists.
                entries_ << Entry{{}, group.rows[i], i + 1 == group.rows.size()};
            }
        }
        showRows(shown);
    }

private:
    struct Entry {
        QString heading;  // a category's heading when `item` is -1
        int item = -1;
        bool lastOfGroup = false;
    };
    // Pixels: the edge padding, the gap between controls, the price field's width, and the space
    // above and below a heading.
    static constexpr int kPad = 4;
    static constexpr int kSpace = 8;
    static constexpr int kPrice = 92;
    static constexpr int kHeadingGap = 10;

    static QFont headingFont() {
        QFont f;
        f.setPixelSize(12);
        f.setWeight(QFont::Bold);
        return f;
    }
    QString suffix() const { return isAmharic() ? QStringLiteral("ብር") : QStringLiteral("ETB"); }

    // Places one row's pieces. Their order is a contract with the methods below: parts[0] is the
    // heading or the currency and parts[1] the dividing line, while controls 0, 1 and 2 are the
    // tick, the name and the price.
    PaintedRowLayout layOutRow(int row, int width) const override {
        PaintedRowLayout out;
        const Entry& e = entries_[row];
        if (e.item < 0) {
            const int h = QFontMetrics(headingFont()).height();
            out.height = kHeadingGap + h + kHeadingGap;
            out.parts << QRect(0, kHeadingGap, width, h);
            return out;
        }
        const int field = fieldHeight();
        const QSize tick = tickSize(QString());
        // The taller of field and tick sets the row's height, and the other is centred in it.
        const int inner = std::max(field, tick.height());
        // The widest of the advance and the inked box: Ethiopic glyphs come from a fallback font
        // whose ink may pass the advance.
        const QFontMetrics metrics(font());
        // Two spare pixels are added to the wider measure.
        const int suffixWidth =
            std::max(metrics.horizontalAdvance(suffix()), metrics.boundingRect(suffix()).width()) +
            2;
        const QRect tickRect(kPad, kPad + (inner - tick.height()) / 2, tick.width(), tick.height());
        const QRect suffixRect(width - kPad - suffixWidth, kPad, suffixWidth, inner);
        // Laid out from the right edge. At width 400 with a currency 30 wide, the currency starts
        // at 400 - 4 - 30 = 366 and the price at 366 - 8 - 92 = 266.
        const QRect price(suffixRect.left() - kSpace - kPrice, kPad + (inner - field) / 2, kPrice,
                          field);
        // QRect::right() is the last pixel inside the rectangle, hence the 1. A tick 20 wide at x
        // 4 ends at 23, so the name starts at 32.
        const int nameLeft = tickRect.right() + 1 + kSpace;
        // The name takes what is left up to the gap before the price. The floor of 1 keeps the
        // width positive in a very narrow view.
        const QRect name(nameLeft, price.top(), std::max(1, price.left() - kSpace - nameLeft),
                         field);
        out.controls << tickRect << name << price;
        out.height = kPad + inner + kPad + (e.lastOfGroup ? 0 : 1);
        // The last row of a group gets a line of height 0, which paintRow() sees as empty and
        // skips. The row's height leaves out the line's pixel in the same case.
        out.parts << suffixRect << QRect(0, out.height - 1, width, e.lastOfGroup ? 0 : 1);
        return out;
    }
    void paintRow(QPainter& p, int row, const PaintedRowLayout& l) const override {
        const Entry& e = entries_[row];
        if (e.item < 0) {
            p.setFont(headingFont());
            p.setPen(mutedTextColor());
            // A heading has no controls, and parts holds only its text, so painting stops before
            // parts[1] is read.
            p.drawText(l.parts[0], Qt::AlignLeft | Qt::AlignVCenter, e.heading.toUpper());
            return;
        }
        p.setFont(font());
        p.setPen(textColor());
        // The text may draw past its rectangle without being cut.
        p.drawText(l.parts[0], Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, suffix());
        if (!l.parts[1].isEmpty()) p.fillRect(l.parts[1], lineColor());
    }
    // Matches the order in which layOutRow() adds the controls.
    Kind controlKind(int, int index) const override {
        return index == 0 ? Kind::Tick : Kind::Field;
    }
    QString controlName(int row, int index) const override {
        // Only item rows have controls, so `item` is not -1 here. The same holds for the other
        // methods that take a control.
        const SignupItemRow& r = rows_[entries_[row].item];
        if (index == 1) return zamo::tr("Name");
        if (index == 2) return zamo::tr("Price");
        // The tick is announced by its item's name, or by "Name" while that is still empty.
        return r.name.isEmpty() ? zamo::tr("Name") : r.name;
    }
    bool isControlEnabled(int, int) const override { return true; }
    bool isTicked(int row, int) const override { return rows_[entries_[row].item].ticked; }
    // Writes the tick into the wizard's list, repaints the row, and calls back so that the create
    // button's count follows.
    void setTicked(int row, int, bool ticked) override {
        rows_[entries_[row].item].ticked = ticked;
        update();
        ticked_();
    }
    QLineEdit* createField() const override { return hintField(QString()); }
    void prepareField(QLineEdit& field, int row, int index) const override {
        const SignupItemRow& r = rows_[entries_[row].item];
        // The one editor moves between names and prices: only a price refuses letters.
        if (index == 1) {
            // The validator is detached before it is deleted, so the field does not point to a
            // deleted object in between.
            if (const QValidator* v = field.validator()) {
                field.setValidator(nullptr);
                delete v;
            }
        } else if (!field.validator()) {
            acceptBirrOnly(&field);
        }
        field.setText(index == 1 ? r.name : r.price);
        field.setPlaceholderText(index == 1 ? zamo::tr("Name") : QStringLiteral("0"));
        field.setAccessibleName(index == 1 ? zamo::tr("Name") : zamo::tr("Price"));
        field.setAlignment(index == 1 ? Qt::AlignLeft | Qt::AlignVCenter
                                      : Qt::AlignRight | Qt::AlignVCenter);
        field.setInputMethodHints(index == 1 ? Qt::ImhNone : Qt::ImhFormattedNumbersOnly);
        // An unticked row's texts stay, greyed and unchangeable, until it is ticked again.
        field.setReadOnly(!r.ticked);
        QPalette palette = field.palette();
        palette.setColor(QPalette::Text, r.ticked || index != 1 ? textColor() : mutedTextColor());
        field.setPalette(palette);
    }
    QString fieldText(int row, int index) const override {
        const SignupItemRow& r = rows_[entries_[row].item];
        return index == 1 ? r.name : r.price;
    }
    void setFieldText(int row, int index, const QString& text) override {
        // Typed text goes straight into the wizard's list, where servicesOf() reads it when the
        // business is created.
        SignupItemRow& r = rows_[entries_[row].item];
        (index == 1 ? r.name : r.price) = text;
    }

    // A reference to the wizard's own rows, which must outlive this view.
    QList<SignupItemRow>& rows_;
    std::function<void()> ticked_;
    // Filled only in the constructor: a row added to rows_ later needs a new view.
    QList<Entry> entries_;
};

// The done screen's check mark, grown from nothing with an elastic ease.
class GrowingCheck : public QWidget {
public:
    GrowingCheck() {
        setFixedSize(110, 110);
        // Without page transitions (tests, their pictures) it is there at once.
        if (!Navigator::transitionsEnabled()) {
            // At full scale from the start, and no animation is made.
            scale_ = 1;
            return;
        }
        auto* grow = new QVariantAnimation(this);
        grow->setStartValue(0.0);
        grow->setEndValue(1.0);
        grow->setDuration(700);
        grow->setEasingCurve(QEasingCurve::OutElastic);
        connect(grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            scale_ = v.toReal();
            update();
        });
        // The animation deletes itself when it ends, and as a child of this widget it also goes if
        // the screen closes first.
        grow->start(QAbstractAnimation::DeleteWhenStopped);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The origin moves to the centre, so scaling grows the drawing from its middle and the
        // coordinates below are offsets from there.
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(scale_, scale_);
        p.setPen(QPen(Qt::white, 5));
        // An elastic ease overshoots: the circle leaves room for it.
        p.drawEllipse(QPointF(0, 0), 44, 44);
        p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(-19, 2), QPointF(-5, 15), QPointF(20, -12)}));
    }

private:
    // At 0 nothing is visible until the animation's first steps.
    qreal scale_ = 0;
};

}  // namespace

// createKey_ is made once per page, so a repeated attempt to create the business sends the same
// key and can be recognised as the same request.
SignupWizardPage::SignupWizardPage(bool addingBusiness, QWidget* parent)
    : QWidget(parent), adding_(addingBusiness), createKey_(newIdempotencyKey()) {
    setObjectName(QStringLiteral("signupWizardPage"));
    // The page can take the keyboard focus itself, so that Escape reaches keyPressEvent() even
    // when no field is focused.
    setFocusPolicy(Qt::StrongFocus);
    details_.serverAddress = defaultServerAddress();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    frameTop_ = new QWidget;
    auto* top = new QVBoxLayout(frameTop_);
    top->setContentsMargins(8, 8, 16, 4);
    top->setSpacing(6);
    auto* bar = new QHBoxLayout;
    back_ = new IconButton(QStringLiteral("arrow_back"), zamo::tr("Back"));
    back_->setObjectName(QStringLiteral("wizardBack"));
    connect(back_, &QAbstractButton::clicked, this, [this] { goBack(); });
    bar->addWidget(back_);
    auto* stepColumn = new QVBoxLayout;
    stepLine_ = themeLabel(QStringLiteral("wizardStepLine"), QString(), mutedTextColor, 13, 600);
    stepColumn->addWidget(stepLine_);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("wizardProgress"));
    progress_->setAccessibleName(zamo::tr("Progress"));
    // A scale of 1000 is fine enough for the bar to glide between steps.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(6);
    stepColumn->addWidget(progress_);
    bar->addLayout(stepColumn, 1);
    top->addLayout(bar);
    heading_ = themeLabel(QStringLiteral("wizardHeading"), QString(), textColor, 22, 800);
    heading_->setContentsMargins(8, 6, 0, 0);
    top->addWidget(heading_);
    layout->addWidget(frameTop_);
    progressAnimation_ = new QVariantAnimation(this);
    progressAnimation_->setDuration(kProgressMs);
    // The animation drives the bar's value, and rebuild() sets where it starts and ends.
    connect(progressAnimation_, &QVariantAnimation::valueChanged, progress_,
            [this](const QVariant& v) { progress_->setValue(v.toInt()); });

    // Holds one widget at a time, the current step's body, which rebuild() replaces.
    bodyHost_ = new QVBoxLayout;
    bodyHost_->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bodyHost_, 1);
    busyBar_ = new QProgressBar;
    busyBar_->setObjectName(QStringLiteral("wizardBusy"));
    busyBar_->setAccessibleName(zamo::tr("Please wait…"));
    // A range of 0 to 0 makes QProgressBar show endless activity, with no percentage.
    busyBar_->setRange(0, 0);
    busyBar_->setTextVisible(false);
    busyBar_->setFixedHeight(2);
    busyBar_->hide();
    layout->addWidget(busyBar_);

    // The page is built before any request starts, so step 0 is visible at once.
    // initSignupWizard() draws it again when the business types have loaded.
    rebuild();
    initSignupWizard();
}

QCoro::Task<> SignupWizardPage::initSignupWizard() {
    QPointer self(this);
    // An address the session already has is kept, so an owner who adds a business stays on their
    // own server.
    if (api().signIn().baseUrl.isEmpty()) api().setBaseUrl(defaultServerAddress());
    co_await loadBusinessTypes(true);
    if (!self) co_return;
    // Of all the steps only 0 lists the types. If the user has moved on by now, a rebuild would
    // only take the focus out of the field being typed in.
    if (step_ == 0) rebuild();
}

void SignupWizardPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The done screen has the brand gradient behind it, the other steps the plain page colour.
    if (step_ == 5)
        p.fillRect(rect(), brandGradient(rect()));
    else
        p.fillRect(rect(), pageColor());
}

// Makes no check of its own: whoever calls it has decided that the step may be entered. The
// current step is also allowed and simply draws it again.
void SignupWizardPage::goToStep(int step) {
    step_ = step;
    rebuild();
}

// From step 3 on this does nothing, because the business then exists. rebuild() hides the back
// button by the same limit, and the two must stay in line.
void SignupWizardPage::goBack() {
    if (step_ == 0) {
        close();
    } else if (step_ <= 2) {
        goToStep(step_ - 1);
    }
}

void SignupWizardPage::close() {
    // Without a Navigator around the page, nothing happens.
    if (Navigator* nav = Navigator::of(this)) nav->popPage(this);
}

void SignupWizardPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // As the system back: closes on step 0, one step back on 1 and 2, nothing later.
        goBack();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Updates the current step's buttons in place, without a rebuild, so fields keep their focus and
// cursor. The create button goes through updateCreateButton() because its text changes as well.
void SignupWizardPage::setBusy(bool busy) {
    busy_ = busy;
    // The done screen shows no activity bar.
    busyBar_->setVisible(busy && step_ < 5);
    if (mainButton_) mainButton_->setEnabled(!busy);
    if (createButton_) updateCreateButton();
}

BusinessType SignupWizardPage::wordsType() const {
    // With no type chosen the default type supplies the words.
    return chosenType_ ? *chosenType_ : businessTypeFor();
}

// Sets the frame for step_, builds that step's body from the members and puts it in place of the
// old one. All changes of step come through here.
void SignupWizardPage::rebuild() {
    // The old body's buttons are about to go, so the pointers are cleared first. Steps 1, 3 and 4
    // set mainButton_ again and step 2 sets createButton_; on the others both stay null, which
    // setBusy() allows for.
    createButton_ = nullptr;
    mainButton_ = nullptr;
    const bool done = step_ == 5;
    frameTop_->setVisible(!done);
    busyBar_->setVisible(busy_ && !done);
    if (!done) {
        stepLine_->setText(
            zamo::tr("Step {n} of {total}", {{"n", step_ + 1}, {"total", stepCount}}));
        // The animation starts from the value now showing, so a quick change of step carries on
        // smoothly from the middle of the last one.
        progressAnimation_->stop();
        progressAnimation_->setStartValue(progress_->value());
        // The multiplication comes first because the division is a whole-number one: with a
        // stepCount of 5, step 1 gives 2 * 1000 / 5 = 400, while 2 / 5 alone would be 0.
        progressAnimation_->setEndValue((step_ + 1) * 1000 / stepCount);
        progressAnimation_->start();
        back_->setVisible(step_ <= 2);
        QString heading;
        switch (step_) {
            case 0:
                heading = adding_ ? zamo::tr("What kind of business are you adding?")
                                  : zamo::tr("What kind of business?");
                break;
            case 1:
                heading = zamo::tr("About your business");
                break;
            case 2:
                // Without a chosen type there is no word for its items, and the heading stays
                // empty.
                heading = chosenType_
                              ? zamo::tr("Your {items}", {{"items", localItemsWord(*chosenType_)}})
                              : QString();
                break;
            case 3:
                heading = zamo::tr("How customers pay you");
                break;
            // Only step 4 gets here, as the done screen was ruled out above.
            default:
                heading = zamo::tr("Your team");
                break;
        }
        heading_->setText(heading);
    }
    QWidget* fresh = nullptr;
    switch (step_) {
        case 0:
            fresh = buildTypeStep();
            break;
        case 1:
            fresh = buildDetailsStep();
            break;
        case 2:
            fresh = buildItemsStep();
            break;
        case 3:
            fresh = buildAccountsStep();
            break;
        case 4:
            fresh = buildTeamStep();
            break;
        default:
            fresh = buildDoneScreen();
            break;
    }
    // body_ is the outgoing step and `fresh` takes its place in the host layout.
    replaceColumnContent(bodyHost_, body_, fresh);
    // The new body fades in while sliding in from 6 % of its width to the right.
    if (Navigator::transitionsEnabled()) {
        auto* effect = new QGraphicsOpacityEffect(fresh);
        effect->setOpacity(0);
        fresh->setGraphicsEffect(effect);
        // The animation and its connections belong to the new body, so leaving the step halfway
        // ends them with it.
        auto* change = new QVariantAnimation(fresh);
        change->setStartValue(0.0);
        change->setEndValue(1.0);
        change->setDuration(kStepChangeMs);
        change->setEasingCurve(QEasingCurve::OutCubic);
        QPointer<QWidget> target(fresh);
        connect(
            change, &QVariantAnimation::valueChanged, fresh, [target, effect](const QVariant& v) {
                if (!target) return;
                effect->setOpacity(v.toReal());
                // At a width of 1000 the left margin starts at 60, is 30 when the value is 0.5,
                // and ends at 0.
                target->setContentsMargins(int(target->width() * 0.06 * (1 - v.toReal())), 0, 0, 0);
            });
        // Once the fade is over the effect is removed, which also deletes it, and the body is
        // painted directly again.
        connect(change, &QVariantAnimation::finished, fresh, [target] {
            if (target) target->setGraphicsEffect(nullptr);
        });
        change->start(QAbstractAnimation::DeleteWhenStopped);
    }
    // The page behind the body is repainted too, since its background differs on the done screen.
    update();
}

// --- Step 0 ----------------------------------------------------------------------------------

QWidget* SignupWizardPage::buildTypeStep() {
    // Shows the types as a grid of cards. The hidden ones are listed as well: their cards are told
    // so, and a click leads to the "coming soon" dialog.
    auto* page = new QWidget;
    auto* column = scrollingColumn(page, 820, QMargins(16, 8, 16, 24));
    column->setSpacing(14);
    column->addWidget(themeLabel(QStringLiteral("typeIntro"),
                                 zamo::tr("We set up the right words, lists and reports for you."),
                                 mutedTextColor, 15, 400));
    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    // About one column per 200 pixels, between 2 and 4. A width of 700 gives 668 / 200 = 3, and a
    // width of 0 counts as 460, which gives 2.
    const int columns = std::clamp((width() > 0 ? width() - 32 : 460) / 200, 2, 4);
    int i = 0;
    for (const BusinessType& type : businessTypesForPicker()) {
        const bool selected = chosenType_ && chosenType_->key == type.key;
        auto* card = new BusinessTypeCard(type, selected, zamo::isHidden(type.key));
        // The type is copied into the handler, because the loop's reference does not last until
        // the click.
        connect(card, &QAbstractButton::clicked, this, [this, type] { chooseType(type); });
        // Cards fill row by row: with 3 columns, card 5 lands in row 1, column 2.
        grid->addWidget(card, i / columns, i % columns);
        ++i;
    }
    column->addLayout(grid);
    column->addStretch();
    return page;
}

void SignupWizardPage::chooseType(const BusinessType& type) {
    // A hidden type is not chosen: an earlier choice stays as it was, and the dialog's result is
    // not used.
    if (zamo::isHidden(type.key)) {
        openAndWait(buildComingSoonDialog(this, type));
        return;
    }
    chosenType_ = type;
    // Redraws the grid so that the picked card shows as selected during the short pause.
    rebuild();
    const int token = ++typeStepToken_;
    // Each pick starts its own timer, and only the latest may move on. After two quick picks the
    // first timer holds token 1 while typeStepToken_ is 2, so it does nothing. The step is checked
    // too, in case the user has already left step 0.
    QTimer::singleShot(kTypeAdvanceMs, this, [this, token] {
        if (step_ == 0 && token == typeStepToken_) goToStep(1);
    });
}

// --- Step 1 ----------------------------------------------------------------------------------

QWidget* SignupWizardPage::buildDetailsStep() {
    // Builds the form over details_. Adding a business leaves out the owner's name, phone,
    // password and server address, as the owner already has an account.
    auto* page = new QWidget;
    auto* column = scrollingColumn(page, 640, QMargins(16, 8, 16, 24));
    column->setSpacing(12);
    if (chosenType_) {
        auto* row = new QHBoxLayout;
        const QColor colour = QColor::fromRgba(chosenType_->color);
        auto* tag = themeLabel(
            QStringLiteral("detailsType"),
            iconGlyph(chosenType_->icon) + QStringLiteral("  ") + localTypeName(*chosenType_),
            [colour] { return colour; }, 15, 700);
        row->addWidget(tag);
        row->addStretch();
        auto* change =
            styledButton(QStringLiteral("detailsChangeType"), zamo::tr("Change"), "text");
        // Everything typed stays in details_ while the type is changed.
        connect(change, &QPushButton::clicked, this, [this] { goToStep(0); });
        row->addWidget(change);
        column->addLayout(row);
    }
    // Ties a field to a member of this page: the stored text is put in first, then each change is
    // written back. The pointer stays valid because the target lives as long as the page, which is
    // also the connection's context.
    auto bind = [this](QLineEdit* f, QString* target) {
        f->setText(*target);
        connect(f, &QLineEdit::textChanged, this, [target](const QString& t) { *target = t; });
    };
    auto* name = hintField(QStringLiteral("signupBusinessName"));
    bind(name, &details_.businessName);
    column->addWidget(captioned(zamo::tr("Business name"), name));
    auto* tin = hintField(QStringLiteral("signupTin"));
    // This only limits the length. Whether the number is acceptable is decided in
    // detailsProblem().
    tin->setMaxLength(10);
    bind(tin, &details_.tin);
    column->addWidget(noted(
        zamo::tr("TIN (taxpayer number)"), tin,
        // clang-format off
                            adding_ ? zamo::tr("10 digits. Empty for a branch: the TIN of your other business is used.")
                                    : zamo::tr("10 digits, on your trade licence")));
    // clang-format on
    if (!adding_) {
        auto* owner = hintField(QStringLiteral("signupOwnerName"));
        bind(owner, &details_.ownerName);
        column->addWidget(captioned(zamo::tr("Your full name"), owner));
        auto* phone = hintField(QStringLiteral("signupPhone"));
        phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        bind(phone, &details_.phone);
        column->addWidget(
            noted(zamo::tr("Phone number"), phone, zamo::tr("You log in with this number")));
        auto* password = hintField(QStringLiteral("signupPassword"));
        // The choice is kept in the page, so a rebuilt step shows or hides the password as before.
        password->setEchoMode(passwordVisible_ ? QLineEdit::Normal : QLineEdit::Password);
        password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                      Qt::ImhNoPredictiveText);
        // Not done through `bind`, because each change must refresh the note under the field as
        // well.
        password->setText(details_.password);
        QAction* eye = password->addAction(icon(QStringLiteral("lock"), mutedTextColor(), 20),
                                           QLineEdit::TrailingPosition);
        eye->setObjectName(QStringLiteral("signupPasswordEye"));
        eye->setText(zamo::tr("Show password"));
        eye->setToolTip(zamo::tr("Show password"));
        connect(eye, &QAction::triggered, this, [this, password] {
            passwordVisible_ = !passwordVisible_;
            password->setEchoMode(passwordVisible_ ? QLineEdit::Normal : QLineEdit::Password);
        });
        QLabel* note = nullptr;
        // The empty note with a label pointer creates the label that passwordNote fills.
        column->addWidget(noted(zamo::tr("Password"), password, QString(), &note));
        auto passwordNote = [note](const QString& typed) {
            note->setText(passwordProblem(typed) ? passwordHint() : zamo::tr("Good password"));
        };
        // A password kept from an earlier visit gets its note at once, without waiting for a key
        // press.
        passwordNote(details_.password);
        connect(password, &QLineEdit::textChanged, this, [this, passwordNote](const QString& t) {
            details_.password = t;
            passwordNote(t);
        });
        // clang-format off
        const QString already = zamo::tr("Already have My Zamo? Use the same phone and password: this business is added to your account.");
        // clang-format on
        column->addWidget(
            themeLabel(QStringLiteral("signupAlready"), already, mutedTextColor, 13, 400));
    }
    column->addSpacing(6);
    column->addWidget(themeLabel(QStringLiteral("signupWhere"), zamo::tr("Where is your business?"),
                                 textColor, 17, 700));
    // The places of a typed address are asked for only when the password may go there too.
    std::optional<QString> placesFrom;
    // When a business is added or the address has a problem this stays empty, and the location
    // field asks the session's current server.
    if (!adding_ && !serverAddressProblem(details_.serverAddress))
        placesFrom = details_.serverAddress;
    // The field edits details_.location directly, so nothing has to be collected from it later.
    column->addWidget(new SignupLocationField(&details_.location, placesFrom));
    if (!adding_) {
        auto* toggle =
            styledButton(QStringLiteral("signupServerToggle"), zamo::tr("Server address"), "text");
        toggle->setCheckable(true);
        auto* server = hintField(QStringLiteral("signupServer"));
        server->setInputMethodHints(Qt::ImhUrlCharactersOnly);
        // The typed address reaches the session in loadReadyItems().
        bind(server, &details_.serverAddress);
        QWidget* box = captioned(zamo::tr("Server address"), server);
        // Hidden until the toggle is pressed, since the default address is already filled in.
        box->hide();
        connect(toggle, &QPushButton::toggled, box, &QWidget::setVisible);
        column->addWidget(toggle, 0, Qt::AlignLeft);
        column->addWidget(box);
    }
    auto* next = styledButton(QStringLiteral("detailsNext"), zamo::tr("Next"), "primary");
    // The step may be rebuilt while a request runs, so a new button takes its state from busy_.
    next->setEnabled(!busy_);
    connect(next, &QPushButton::clicked, this, [this] { checkDetailsAndContinue(); });
    // Registering the button lets setBusy() turn it off and on.
    mainButton_ = next;
    column->addSpacing(6);
    column->addLayout(buttonRow({next}));
    column->addStretch();
    return page;
}

// Checks the form, loads the items that step 2 needs and moves there. Only one problem is shown at
// a time, and until it is solved no request is sent.
QCoro::Task<> SignupWizardPage::checkDetailsAndContinue() {
    if (busy_) co_return;
    if (const auto problem = detailsProblem(details_, adding_)) {
        showErrorSnack(this, *problem);
        co_return;
    }
    QPointer self(this);
    co_await loadReadyItems();
    if (!self) co_return;
    // All of this is checked after the wait, because the user may have gone back or picked another
    // type meanwhile. It is also how a failure is noticed: loadReadyItems() shows its own error
    // and then leaves itemsLoadedFor_ without the new type's key.
    if (step_ == 1 && chosenType_ && itemsLoadedFor_ == chosenType_->key) goToStep(2);
}

// --- Step 2 ----------------------------------------------------------------------------------

QCoro::Task<> SignupWizardPage::loadReadyItems() {
    if (!chosenType_) co_return;
    // Returning to the same type keeps the rows with the ticks, names and prices already entered.
    // Another type replaces them.
    if (itemsLoadedFor_ == chosenType_->key && !rows_.isEmpty()) co_return;
    QPointer self(this);
    setBusy(true);
    try {
        // The typed address must be set before the request, which goes to the session's address.
        // An added business leaves the session as it is.
        if (!adding_) api().setBaseUrl(details_.serverAddress);
        // One reply holds the lists of the types under their keys, so it is fetched once per page,
        // and a change of type needs no second request.
        if (!readyCatalog_) {
            const QJsonValue reply = co_await api().apiGet(QStringLiteral("/catalog"));
            if (!self) co_return;
            readyCatalog_ = reply.toObject();
        }
        // A type without a list gives no rows, which is not an error: step 2 then shows just its
        // texts and "Add your own". The type is read after the wait, so the rows and
        // itemsLoadedFor_ agree.
        rows_ = readyItemRows(readyCatalog_->value(chosenType_->key).toArray());
        itemsLoadedFor_ = chosenType_->key;
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
    // Reached after success and after a shown error alike. The early returns above skip it because
    // the page is gone by then.
    setBusy(false);
}

// Shows the rows loaded by loadReadyItems() for ticking and pricing. Its main button is the one
// that creates the business.
QWidget* SignupWizardPage::buildItemsStep() {
    auto* page = new QWidget;
    auto* column = scrollingColumn(page, 640, QMargins(16, 8, 16, 24));
    column->setSpacing(10);
    auto* hint = new QWidget;
    auto* hintRow = new QHBoxLayout(hint);
    hintRow->setContentsMargins(0, 0, 0, 0);
    hintRow->addWidget(new IconView(QStringLiteral("sparkle"), accentColor(), 22));
    hintRow->addWidget(
        themeLabel(
            QStringLiteral("itemsHint"),
            // clang-format off
                   zamo::tr("Tick what you offer and type your own prices. You can change everything later.") +
                // clang-format on
                u' ' + zamo::tr("More later: Items → Ready list."),
            textColor, 14, 400),
        1);
    auto* hintCard = new AppCard(hint);
    hintCard->setObjectName(QStringLiteral("itemsHintCard"));
    column->addWidget(hintCard);
    // These two types get an explanation when there are no rows, since their items are added one
    // by one after sign-up. The first row the user adds removes the card.
    if (rows_.isEmpty() && chosenType_ &&
        (chosenType_->key == QLatin1String("real_estate") ||
         chosenType_->key == QLatin1String("car_dealer"))) {
        const QString text =
            chosenType_->key == QLatin1String("car_dealer")
                ? zamo::tr(
                      "You add each car after this, with its photos, price and details: Store → Items → Add.")
                : zamo::tr(
                      "You add each house or office after this, with its photos, price, rooms and place: Store → Items → Add.");
        auto* card =
            new AppCard(themeLabel(QStringLiteral("itemsLaterText"), text, textColor, 14, 400));
        card->setObjectName(QStringLiteral("itemsLaterCard"));
        card->setBackground(colorWithOpacity(QColor::fromRgba(chosenType_->color), 0.12));
        column->addWidget(card);
    }
    // The view works on rows_ itself, and each tick calls back to renew the count on the create
    // button.
    if (!rows_.isEmpty())
        column->addWidget(new SignupItemRowsView(rows_, [this] { updateCreateButton(); }));
    auto* add = styledButton(QStringLiteral("itemsAddOwn"), zamo::tr("Add your own"), "secondary");
    connect(add, &QPushButton::clicked, this, [this] {
        // The view fixes its entries when it is made, so a new row appears only through a rebuild.
        // What was typed so far is already in rows_ and survives it.
        rows_ << SignupItemRow{};
        rebuild();
    });
    column->addWidget(add, 0, Qt::AlignLeft);
    // Created without a text, which updateCreateButton() fills in once the pointer is set.
    createButton_ = styledButton(QStringLiteral("itemsCreate"), QString(), "primary");
    connect(createButton_, &QPushButton::clicked, this, [this] { createBusiness(); });
    updateCreateButton();
    column->addLayout(buttonRow({createButton_}));
    column->addStretch();
    return page;
}

// Called for each tick, for each change of busy_ and while the step is built. Outside step 2 there
// is no button and it returns.
void SignupWizardPage::updateCreateButton() {
    if (!createButton_) return;
    const QString text = busy_ ? zamo::tr("Creating…")
                               : zamo::tr("Create my business · {n}", {{"n", tickedCount(rows_)}});
    createButton_->setText(text);
    // The spoken name follows the visible text, count included.
    createButton_->setAccessibleName(text);
    createButton_->setEnabled(!busy_);
}

// Creates the business with its ticked items, offers a new owner their saved one, and prepares the
// account fields. busy_ stays set throughout, dialogs included, so a second press has no effect.
QCoro::Task<> SignupWizardPage::createBusiness() {
    if (busy_ || !chosenType_) co_return;
    // servicesOf() gives nothing when a ticked row cannot be used, and in that case no request is
    // made.
    const auto services = servicesOf(rows_);
    if (!services) {
        showErrorSnack(this, zamo::tr("Check the name and price of every ticked item"));
        co_return;
    }
    QPointer self(this);
    setBusy(true);
    try {
        // Creation is tried only while it has not succeeded. If it fails the user stays on step 2
        // and can press again, with the same createKey_.
        if (!created_) {
            if (adding_) {
                co_await addBusinessToOwner(addBusinessBody(details_, chosenType_->key, *services),
                                            createKey_);
            } else {
                const bool added =
                    co_await signUpOwner(details_, chosenType_->key, *services, createKey_);
                if (added && self) {
                    // clang-format off
                    showMessageBar(this, zamo::tr("You already had My Zamo: this business was added to your account. Switch businesses from the top of the app."));
                    // clang-format on
                }
            }
            created_ = true;
        }
        if (!self) co_return;
        // Only a new owner is asked about an earlier business, and before the accounts step,
        // because what is restored belongs to the business just created.
        if (!adding_) co_await offerSavedBusiness();
        if (!self) co_return;
        co_await prefillAccountFields();
        if (!self) co_return;
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
    // This must come before goToStep(3), as the new step's Save button takes its enabled state
    // from busy_.
    setBusy(false);
    // Once the business exists there is no way back to the items: what failed after it was
    // said, and the wizard goes on.
    if (created_) goToStep(3);
}

// Looks for an earlier business of this owner, has the phone confirmed if the server asks for it,
// and restores it on request. Each way out just returns, so sign-up goes on whatever happens here.
QCoro::Task<> SignupWizardPage::offerSavedBusiness() {
    QPointer self(this);
    QJsonValue saved;
    try {
        saved = co_await api().apiGet(QStringLiteral("/store/saved-business"));
    } catch (const std::exception&) {
        co_return;  // the offer is silent when it cannot be made
    }
    // A reply that is not an object means there is nothing to offer.
    if (!self || !saved.isObject()) co_return;
    QJsonObject record = saved.toObject();
    // A saved business is shown only to whoever proves the phone is theirs.
    if (record.value(QStringLiteral("confirm_phone")).toBool()) {
        // A closed dialog, an empty confirmation or the answer "sms" ends the offer quietly.
        const std::optional<QString> confirmation = co_await confirmPhoneWithTelegram(this, false);
        if (!self || !confirmation || confirmation->isEmpty() ||
            *confirmation == QLatin1String("sms"))
            co_return;
        QJsonObject body;
        body.insert(QLatin1String("tg"), *confirmation);
        const QString confirmPath = QLatin1String("/store/saved-business/confirm");
        try {
            saved = co_await api().apiPost(confirmPath, body);
        } catch (const std::exception& e) {
            if (self) showErrorSnack(this, e);
            co_return;
        }
        if (!self || !saved.isObject()) co_return;
        // The confirmed reply replaces the first record, and the dialog and the id below are taken
        // from it.
        record = saved.toObject();
    }
    const int answer = co_await openAndWait(buildWelcomeBackDialog(this, record));
    // Anything but "Bring them back", closing the dialog included, restores nothing.
    if (!self || answer != QDialog::Accepted) co_return;
    const auto id = wholeNumberOf(record.value(QStringLiteral("id")));
    // The id becomes part of the path below, so only a positive whole number is accepted: 7 gives
    // /store/saved-business/7/restore.
    if (!id || *id <= 0) co_return;
    QJsonObject restored;
    try {
        restored =
            (co_await api().apiPost(QStringLiteral("/store/saved-business/%1/restore").arg(*id)))
                .toObject();
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, e);
        co_return;
    }
    if (!self) co_return;
    // Waiting here holds the wizard until the owner has closed the list of new PINs. Moving on at
    // once would draw step 3 underneath it.
    co_await openAndWait(buildRestoredDialog(this, restored));
}

// Fills the account holder and the Telebirr phone from what is already known, so that the owner
// only has to check them.
QCoro::Task<> SignupWizardPage::prefillAccountFields() {
    // Runs once, as a second run would overwrite what the owner has changed in the fields since.
    if (accountsPrefilled_) co_return;
    QString name = details_.ownerName.trimmed();
    QString phone = onlyDigits(details_.phone);
    // The server is asked only when the form cannot supply the name: an added business has no
    // owner fields. Otherwise the typed values are enough.
    if (adding_ || name.isEmpty()) {
        QPointer self(this);
        try {
            const QJsonObject shop = (co_await api().apiGet(QStringLiteral("/shop"))).toObject();
            if (!self) co_return;
            // Each value is replaced only by an actual string, so a missing field keeps what was
            // typed.
            if (shop.value(QStringLiteral("owner_name")).isString())
                name = textOf(shop, QStringLiteral("owner_name"));
            if (shop.value(QStringLiteral("owner_phone")).isString())
                phone = onlyDigits(textOf(shop, QStringLiteral("owner_phone")));
        } catch (const std::exception&) {
            // After a failed request the typed values are used, even if they are empty.
            if (!self) co_return;
        }
    }
    accounts_.holder = name;
    accounts_.telebirrPhone = phone;
    accountsPrefilled_ = true;
}

// --- Step 3 ----------------------------------------------------------------------------------

QWidget* SignupWizardPage::buildAccountsStep() {
    // Lists the accounts already saved, then offers the two providers over accounts_. Ticking a
    // provider shows or hides its fields in place, without a rebuild.
    auto* page = new QWidget;
    auto* column = scrollingColumn(page, 640, QMargins(16, 8, 16, 24));
    column->setSpacing(12);
    // clang-format off
    column->addWidget(themeLabel(QStringLiteral("accountsIntro"), zamo::tr("Check the details below: we filled in what you already gave us. Zamo checks every payment against them."), mutedTextColor, 15, 400));
    // clang-format on
    for (const QJsonObject& a : createdAccounts_) {
        // One line per account the server has confirmed, from its replies in createdAccounts_.
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(providerBadge(textOf(a, QStringLiteral("provider"))));
        auto* words = new QVBoxLayout;
        words->addWidget(themeLabel(QStringLiteral("savedAccountName"),
                                    textOf(a, QStringLiteral("holder_name")), textColor, 15, 700));
        words->addWidget(themeLabel(QStringLiteral("savedAccountLast4"),
                                    QStringLiteral("…") + textOf(a, QStringLiteral("last4")),
                                    mutedTextColor, 13, 400));
        row->addLayout(words, 1);
        row->addWidget(new IconView(QStringLiteral("check"), accentColor(), 22));
        column->addWidget(line);
    }
    // Works as in the details step: stored text first, then each change back into the member.
    auto bind = [this](QLineEdit* f, QString* target) {
        f->setText(*target);
        connect(f, &QLineEdit::textChanged, this, [target](const QString& t) { *target = t; });
    };
    auto* holder = hintField(QStringLiteral("accountHolder"));
    bind(holder, &accounts_.holder);
    column->addWidget(noted(zamo::tr("Name on Telebirr and CBE"), holder,
                            zamo::tr("Exactly as it appears on payment SMS and receipts")));

    // A provider that is already saved has its tick and number locked, so after a partly failed
    // save the owner corrects only the other one.
    const bool telebirrSaved = hasAccountOf(createdAccounts_, QStringLiteral("telebirr"));
    const bool cbeSaved = hasAccountOf(createdAccounts_, QStringLiteral("cbe"));
    auto* telebirr = new QCheckBox(zamo::tr("Telebirr"));
    telebirr->setObjectName(QStringLiteral("accountTelebirr"));
    telebirr->setChecked(accounts_.telebirr);
    telebirr->setEnabled(!telebirrSaved);
    auto* telebirrPhone = hintField(QStringLiteral("accountTelebirrPhone"));
    telebirrPhone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    telebirrPhone->setEnabled(!telebirrSaved);
    bind(telebirrPhone, &accounts_.telebirrPhone);
    QWidget* telebirrBox =
        noted(zamo::tr("Telebirr phone number"), telebirrPhone,
              zamo::tr("Your login phone. Change it if Telebirr is on another number."));
    telebirrBox->setVisible(accounts_.telebirr);
    // Hiding the box leaves the number in accounts_, so ticking again brings it back.
    connect(telebirr, &QCheckBox::toggled, this, [this, telebirrBox](bool on) {
        accounts_.telebirr = on;
        telebirrBox->setVisible(on);
    });
    auto* tbRow = new QHBoxLayout;
    tbRow->addWidget(providerBadge(QStringLiteral("telebirr")));
    tbRow->addWidget(telebirr, 1);
    column->addLayout(tbRow);
    column->addWidget(telebirrBox);

    auto* cbe = new QCheckBox(zamo::tr("CBE"));
    cbe->setObjectName(QStringLiteral("accountCbe"));
    cbe->setChecked(accounts_.cbe);
    cbe->setEnabled(!cbeSaved);
    auto* cbeBox = new QWidget;
    auto* cbeColumn = new QVBoxLayout(cbeBox);
    cbeColumn->setContentsMargins(0, 0, 0, 0);
    auto* cbeNumber = hintField(QStringLiteral("accountCbeNumber"));
    cbeNumber->setInputMethodHints(Qt::ImhDigitsOnly);
    cbeNumber->setEnabled(!cbeSaved);
    bind(cbeNumber, &accounts_.cbeNumber);
    cbeColumn->addWidget(captioned(zamo::tr("CBE account number"), cbeNumber));
    auto* other = new QCheckBox(zamo::tr("The CBE account is in another name"));
    other->setObjectName(QStringLiteral("accountCbeOtherName"));
    other->setChecked(accounts_.cbeOtherName);
    other->setEnabled(!cbeSaved);
    cbeColumn->addWidget(other);
    auto* cbeHolder = hintField(QStringLiteral("accountCbeHolder"));
    bind(cbeHolder, &accounts_.cbeHolder);
    QWidget* cbeHolderBox = captioned(zamo::tr("Name on the CBE account"), cbeHolder);
    // The second name is asked for only when the CBE account is not in the name given above.
    cbeHolderBox->setVisible(accounts_.cbeOtherName);
    cbeColumn->addWidget(cbeHolderBox);
    connect(other, &QCheckBox::toggled, this, [this, cbeHolderBox](bool on) {
        accounts_.cbeOtherName = on;
        cbeHolderBox->setVisible(on);
    });
    cbeBox->setVisible(accounts_.cbe);
    connect(cbe, &QCheckBox::toggled, this, [this, cbeBox](bool on) {
        accounts_.cbe = on;
        cbeBox->setVisible(on);
    });
    auto* cbeRow = new QHBoxLayout;
    cbeRow->addWidget(providerBadge(QStringLiteral("cbe")));
    cbeRow->addWidget(cbe, 1);
    column->addLayout(cbeRow);
    column->addWidget(cbeBox);
    column->addWidget(themeLabel(QStringLiteral("accountsLast4"),
                                 zamo::tr("Only the last 4 digits of each number are kept"),
                                 mutedTextColor, 13, 400));
    auto* later = styledButton(QStringLiteral("accountsLater"), zamo::tr("Later"), "secondary");
    // Goes on without saving what is typed here. Accounts saved earlier stay in createdAccounts_.
    connect(later, &QPushButton::clicked, this, [this] { goToStep(4); });
    auto* save =
        styledButton(QStringLiteral("accountsSave"), zamo::tr("Save and continue"), "primary");
    save->setEnabled(!busy_);
    connect(save, &QPushButton::clicked, this, [this] { saveAccounts(); });
    mainButton_ = save;
    column->addLayout(buttonRow({later, save}));
    column->addStretch();
    return page;
}

// Sends the chosen accounts one after another, and moves to the team step only when each one was
// saved.
QCoro::Task<> SignupWizardPage::saveAccounts() {
    if (busy_) co_return;
    if (const auto problem = accountsProblem(accounts_)) {
        showErrorSnack(this, *problem);
        co_return;
    }
    QPointer self(this);
    setBusy(true);
    bool allSaved = true;
    for (const QJsonObject& body : accountBodies(accounts_, createdAccounts_)) {
        try {
            const QJsonValue reply = co_await api().apiPost(QStringLiteral("/accounts"), body);
            if (!self) co_return;
            // Recorded straight after each reply, so an account that succeeded is remembered even
            // if the next one fails.
            createdAccounts_ << reply.toObject();
        } catch (const std::exception& e) {
            if (!self) co_return;
            showErrorSnack(this, e);
            allSaved = false;
            // The first failure ends the round. If Telebirr was saved and CBE refused, step 3 is
            // drawn again with Telebirr listed and locked, and accountBodies() is given that list
            // at the next attempt.
            break;
        }
    }
    setBusy(false);
    goToStep(allSaved ? 4 : 3);
}

// --- Step 4 ----------------------------------------------------------------------------------

QWidget* SignupWizardPage::buildTeamStep() {
    // Shows the people added so far with their PINs, and under them the card for adding one more.
    auto* page = new QWidget;
    auto* column = scrollingColumn(page, 640, QMargins(16, 8, 16, 24));
    column->setSpacing(12);
    const BusinessType type = wordsType();
    // clang-format off
    column->addWidget(themeLabel(QStringLiteral("teamIntro"), zamo::tr("Add the people who work with you. Each gets a 4-digit PIN to log in. Photos, commission and schedules can be added later."), mutedTextColor, 15, 400));
    // clang-format on
    int i = 0;
    for (const QJsonObject& person : createdStaff_) {
        auto* line = new QWidget;
        // The index keeps the object names apart: the first person has staffLine0, staffName0 and
        // staffPin0.
        line->setObjectName(QStringLiteral("staffLine%1").arg(i));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        // The business type's colour as the ink, on its own light tint (the avatar makes it):
        // a faint ink on a fainter tint left the initials hard to read, at night most of all.
        const QColor ink = QColor::fromRgb(type.color);
        // On the dark theme the ink is made half as bright again, which is what lighter(150)
        // means.
        row->addWidget(new InitialsAvatar(textOf(person, QStringLiteral("name")), 20,
                                          isDarkTheme() ? ink.lighter(150) : ink));
        auto* words = new QVBoxLayout;
        words->addWidget(themeLabel(QStringLiteral("staffName%1").arg(i),
                                    textOf(person, QStringLiteral("name")), textColor, 15, 700));
        words->addWidget(themeLabel(QStringLiteral("staffRole%1").arg(i),
                                    roleWord(textOf(person, QStringLiteral("role")), type),
                                    mutedTextColor, 13, 400));
        row->addLayout(words, 1);
        auto* pin = new QVBoxLayout;
        pin->addWidget(themeLabel(QStringLiteral("staffPinLabel%1").arg(i), zamo::tr("PIN"),
                                  mutedTextColor, 11, 600),
                       0, Qt::AlignRight);
        auto* digits = themeLabel(QStringLiteral("staffPin%1").arg(i),
                                  textOf(person, QStringLiteral("pin")), textColor, 24, 800);
        // themeLabel() has set size and weight, so its font is copied, given 4 pixels between
        // digits, and set again.
        QFont f = digits->font();
        f.setLetterSpacing(QFont::AbsoluteSpacing, 4);
        digits->setFont(f);
        pin->addWidget(digits, 0, Qt::AlignRight);
        row->addLayout(pin);
        column->addWidget(line);
        ++i;
    }
    if (!createdStaff_.isEmpty())
        column->addWidget(themeLabel(QStringLiteral("teamWriteDown"),
                                     zamo::tr("Write the PINs down and give each person theirs."),
                                     textColor, 14, 600));
    auto* card = new QWidget;
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    auto* roles = new QHBoxLayout;
    auto* worker =
        styledButton(QStringLiteral("teamRoleWorker"), localStaffWord(type), "secondary");
    auto* cashier =
        styledButton(QStringLiteral("teamRoleCashier"), zamo::tr("Cashier"), "secondary");
    for (auto* b : {worker, cashier}) b->setCheckable(true);
    // "barber" is the stored role for a worker in every kind of business. Only the word on the
    // button changes with the type, so the key must stay as it is.
    worker->setChecked(teamRole_ == QLatin1String("barber"));
    cashier->setChecked(teamRole_ == QLatin1String("cashier"));
    // A checkable button that is pressed again unchecks itself. Setting both buttons on each click
    // keeps exactly one of them checked.
    connect(worker, &QPushButton::clicked, this, [this, worker, cashier] {
        teamRole_ = QStringLiteral("barber");
        worker->setChecked(true);
        cashier->setChecked(false);
    });
    connect(cashier, &QPushButton::clicked, this, [this, worker, cashier] {
        teamRole_ = QStringLiteral("cashier");
        worker->setChecked(false);
        cashier->setChecked(true);
    });
    roles->addWidget(worker, 1);
    roles->addWidget(cashier, 1);
    cardColumn->addLayout(roles);
    auto* name = hintField(QStringLiteral("teamName"));
    name->setText(teamName_);
    connect(name, &QLineEdit::textChanged, this, [this](const QString& t) { teamName_ = t; });
    // Enter in the name field does the same as the button.
    connect(name, &QLineEdit::returnPressed, this, [this] { addTeamMember(); });
    cardColumn->addWidget(captioned(zamo::tr("Name"), name));
    auto* add = styledButton(QStringLiteral("teamAdd"), zamo::tr("Add person"), "primary");
    add->setEnabled(!busy_);
    connect(add, &QPushButton::clicked, this, [this] { addTeamMember(); });
    mainButton_ = add;
    cardColumn->addWidget(add);
    auto* appCard = new AppCard(card);
    appCard->setObjectName(QStringLiteral("teamCard"));
    column->addWidget(appCard);
    auto* later = styledButton(QStringLiteral("teamLater"), zamo::tr("Later"), "secondary");
    connect(later, &QPushButton::clicked, this, [this] { goToStep(5); });
    auto* finish = styledButton(QStringLiteral("teamFinish"), zamo::tr("Finish"), "primary");
    // Finish needs at least one person, while Later moves on with none.
    finish->setEnabled(!createdStaff_.isEmpty());
    connect(finish, &QPushButton::clicked, this, [this] { goToStep(5); });
    column->addLayout(buttonRow({later, finish}));
    column->addStretch();
    // The focus is set from the event loop, after the new body has been put in place. With the
    // field as the timer's context, nothing runs if the field is gone by then.
    if (step_ == 4) QTimer::singleShot(0, name, [name] { name->setFocus(); });
    return page;
}

// Adds one person by name and role and redraws the step, which lists them with the PIN from the
// reply.
QCoro::Task<> SignupWizardPage::addTeamMember() {
    if (busy_) co_return;
    // The name is sent without the spaces around it, and spaces alone count as empty.
    const QString name = teamName_.trimmed();
    if (name.isEmpty()) {
        showErrorSnack(this, zamo::tr("Enter a name"));
        co_return;
    }
    QPointer self(this);
    setBusy(true);
    try {
        QJsonObject body;
        body.insert(QStringLiteral("name"), name);
        body.insert(QStringLiteral("role"), teamRole_);
        const QJsonValue reply = co_await api().apiPost(QStringLiteral("/employees"), body);
        if (!self) co_return;
        createdStaff_ << reply.toObject();
        // Cleared only after success, so a name that failed to save is still in the field for
        // another try.
        teamName_.clear();
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
    // busy_ is cleared before rebuild(), as the new Add button reads it. The rebuild also puts the
    // focus back in the name field, ready for the next person.
    setBusy(false);
    rebuild();
}

// --- Done ------------------------------------------------------------------------------------

QWidget* SignupWizardPage::buildDoneScreen() {
    // Sums up what was set up, then offers the next things to do as cards. The texts outside the
    // cards stand directly on the gradient that paintEvent() draws.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("signupDone"));
    auto* column = scrollingColumn(page, 560, QMargins(20, 32, 20, 24));
    column->setSpacing(14);
    // On the brand gradient, as the welcome page's scroll is (the app style sheet's rule).
    if (auto* scroll = page->findChild<QScrollArea*>())
        scroll->setObjectName(QStringLiteral("welcomeScroll"));
    column->addWidget(new GrowingCheck, 0, Qt::AlignHCenter);
    // White in either theme, because the gradient is behind these texts and not the page colour.
    auto white = [] { return QColor(Qt::white); };
    auto* ready = themeLabel(
        QStringLiteral("doneTitle"),
        zamo::tr("{name} is ready!", {{"name", details_.businessName.trimmed()}}), white, 26, 800);
    ready->setAlignment(Qt::AlignHCenter);
    column->addWidget(ready);
    // The first word of the owner's name: "Anna Maria" gives "Anna". An empty name, as when a
    // business is added, leaves the greeting out.
    const QString first = details_.ownerName.trimmed().section(QLatin1Char(' '), 0, 0);
    if (!first.isEmpty()) {
        auto* welcome =
            themeLabel(QStringLiteral("doneWelcome"),
                       zamo::tr("Welcome to Zamo, {name}.", {{"name", first}}), white, 16, 500);
        welcome->setAlignment(Qt::AlignHCenter);
        column->addWidget(welcome);
    }
    auto* counts = new QHBoxLayout;
    // Adds one number over its word. The equal stretch gives the tiles the same width. It captures
    // by reference, which is fine because it is called only while this function runs.
    auto countTile = [&](const QString& name, int n, const QString& label) {
        auto* tile = new QVBoxLayout;
        auto* number = themeLabel(name, QString::number(n), white, 28, 800);
        number->setAlignment(Qt::AlignHCenter);
        auto* word = themeLabel(name + QStringLiteral("Label"), label, white, 13, 500);
        word->setAlignment(Qt::AlignHCenter);
        tile->addWidget(number);
        tile->addWidget(word);
        counts->addLayout(tile, 1);
    };
    // The numbers come from the wizard's own lists: items ticked, accounts saved at step 3 and
    // people added at step 4.
    countTile(QStringLiteral("doneItems"), tickedCount(rows_),
              chosenType_ ? localItemsWord(*chosenType_) : QString());
    countTile(QStringLiteral("doneAccounts"), int(createdAccounts_.size()),
              zamo::tr("Payment accounts"));
    countTile(QStringLiteral("donePeople"), int(createdStaff_.size()), zamo::tr("People"));
    column->addLayout(counts);

    // Wraps an icon, a text and the button made by the caller in a card, and appends it to the
    // column. The cards therefore appear in the order of the calls.
    auto card = [&](const QString& name, const QString& iconName, const QString& text,
                    QPushButton* button) {
        auto* inner = new QWidget;
        auto* row = new QVBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        auto* top = new QHBoxLayout;
        top->addWidget(new IconView(iconName, accentColor(), 24));
        top->addWidget(themeLabel(name + QStringLiteral("Text"), text, textColor, 14, 500), 1);
        row->addLayout(top);
        row->addWidget(button, 0, Qt::AlignLeft);
        auto* c = new AppCard(inner);
        c->setObjectName(name);
        column->addWidget(c);
    };
    // This screen is a hook that may not be set. Without it the card is left out, so no button
    // leads nowhere.
    if (screens().connectShopPhone) {
        auto* connectPhone = styledButton(QStringLiteral("doneConnectPhone"),
                                          zamo::tr("Connect the shop phone now"), "secondary");
        connect(connectPhone, &QPushButton::clicked, this,
                [this] { screens().connectShopPhone(this, details_.businessName.trimmed()); });
        // clang-format off
        card(QStringLiteral("doneSmsCard"), QStringLiteral("sms"), zamo::tr("Last step: install My Zamo SMS on the phone that receives Telebirr and CBE messages. Payments then arrive here by themselves."), connectPhone);
        // clang-format on
    }
    auto* join = styledButton(QStringLiteral("doneJoin"), zamo::tr("Join"), "secondary");
    connect(join, &QPushButton::clicked, this, [this] { openPublicChannel(); });
    card(QStringLiteral("doneChannelCard"), QStringLiteral("send"),
         zamo::tr("Join the My Zamo channel on Telegram: news, tips and customers."), join);
    auto* open = styledButton(QStringLiteral("doneOpenDashboard"), zamo::tr("Open my dashboard"),
                              "welcomeMain");
    open->setMinimumHeight(54);
    connect(open, &QPushButton::clicked, this, [this] { openDashboard(); });
    column->addWidget(open);
    column->addStretch();
    return page;
}

// Asks the server for the channel's link at each press and opens it. No member of the page is used
// after the wait, which is why there is no QPointer here.
QCoro::Task<> SignupWizardPage::openPublicChannel() {
    try {
        const QJsonValue reply = co_await api().apiGet(QStringLiteral("/public/channel"));
        const QString url = textOf(reply.toObject(), QStringLiteral("url"));
        // An empty link opens nothing.
        if (!url.isEmpty()) openExternalUrl(QUrl(url));
    } catch (const std::exception&) {
        // The channel is a nicety: a failure says nothing.
    }
}

void SignupWizardPage::openDashboard() {
    // As a login opens the home shell: this page and every other one give way to it.
    openSignedInHome(this);
}

}  // namespace zamo
