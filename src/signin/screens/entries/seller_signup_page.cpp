/*
 * Builds the sign-up form for an online seller and sends it. Helpers make the header card, the
 * labelled fields and the button inside the password field; render then draws what changes: busy
 * state, password visibility and the area's warm fill. Submit checks the form locally, swaps the
 * button for a spinner and awaits sellerSignup, which also signs the seller in. Success opens the
 * signed-in home, and failure brings the button back with the fields as typed.
 */
#include "signin/screens/entries/seller_signup_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/api/api_error.h"
#include "core/i18n/translate.h"
#include "core/rules/password_rule.h"
#include "core/shell/navigator.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/app_card.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/form_field.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "signin/entries/seller_signup.h"
#include "signin/screens/entries/terms_footer.h"
#include "signin/screens/till/signed_in_page.h"

namespace zamo {

namespace {

// themeLabel is given a function for its colour, as with textColor, so the fixed white has to be
// wrapped in one.
QColor white() {
    return Qt::white;
}

// The header card: what a seller account is, on the brand colour.
QWidget* headerCard() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    auto* tag =
        new IconView(QStringLiteral("sell"), Qt::white, 26, 44, colorWithOpacity(Qt::white, 0.18));
    markDecorative(tag);
    top->addWidget(tag, 0, Qt::AlignTop);
    auto* title = themeLabel(QStringLiteral("sellerHeaderTitle"),
                             zamo::tr("Your own online store, no shop needed"), white, 19, 800);
    top->addWidget(title, 1);
    column->addLayout(top);
    const QString lines[] = {
        zamo::tr("Your items on My Zamo Market, with photos"),
        zamo::tr("Customers order, make offers or bid; they pay you directly"),
        zamo::tr("Sell in shops near you: they keep a small share"),
        zamo::tr("No monthly fee. A small store fee only when you sell."),
    };
    for (const QString& text : lines) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* tick = new IconView(QStringLiteral("check"), Qt::white, 18);
        markDecorative(tick);
        row->addWidget(tick, 0, Qt::AlignTop);
        // The stretch gives the text the rest of the row, while the tick keeps its own width.
        row->addWidget(themeLabel(QString(), text, white, 14, 400), 1);
        column->addLayout(row);
    }
    auto* card = new AppCard(body);
    card->setObjectName(QStringLiteral("sellerHeader"));
    card->setBackground(accentColor());
    card->setPadding(18);
    return card;
}

// A field under its label, with the hint inside it while it is empty.
QLineEdit* labelledField(QVBoxLayout* column, const QString& objectName, const QString& label,
                         const QString& hint, const QString& icon, bool secret = false) {
    auto* caption = themeLabel(objectName + QStringLiteral("Label"), label, textColor, 14, 600);
    markDecorative(caption);  // the field carries the same words as its name
    column->addWidget(caption);
    QLineEdit* field = formField(objectName, label, icon, secret);
    if (!hint.isEmpty()) field->setPlaceholderText(hint);
    column->addWidget(field);
    return field;
}

// What a phone keyboard would do for a name: each word starts with a capital.
void capitaliseWords(QLineEdit* field) {
    // Works on every change, pasted text included. "meda shop" becomes "Meda Shop": the m is at
    // index 0 and the s at 5 follows a space. Letters are only ever raised, so capitals typed
    // inside a word stay.
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString& text) {
        QString fixed = text;
        for (qsizetype i = 0; i < fixed.size(); ++i) {
            if ((i == 0 || fixed[i - 1].isSpace()) && fixed[i].isLower())
                fixed[i] = fixed[i].toUpper();
        }
        // setText below fires textChanged again; that second pass finds nothing to raise and stops
        // here, which ends the recursion.
        if (fixed == text) return;
        // setText moves the cursor to the end, so without restoring it, typing in the middle of a
        // name would jump. The position still fits, because each letter is replaced by exactly
        // one.
        const int cursor = field->cursorPosition();
        field->setText(fixed);
        field->setCursorPosition(cursor);
    });
}

// Keeps a button at the field's trailing end, inside its frame, as the field changes size.
class TrailingButtonKeeper : public QObject {
public:
    // The field becomes the parent and deletes the keeper with itself, so the caller need not hold
    // a pointer.
    TrailingButtonKeeper(QLineEdit* field, QToolButton* button) : QObject(field), button_(button) {
        // Leaves room on the right, so that long text does not run under the button.
        field->setTextMargins(0, 0, 40, 0);
        field->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            auto* field = static_cast<QLineEdit*>(watched);
            // The button is at most 36 wide and leaves 8 of the field's height free. In a field
            // 300 by 48 the side is min(36, 40) = 36, placed at x 258 and y 6; at a height of 36
            // the side shrinks to 28.
            const int side = std::min(36, field->height() - 8);
            button_->setGeometry(field->width() - side - 6, (field->height() - side) / 2, side,
                                 side);
        }
        // The event is only watched; returning true would keep the field from handling its own
        // resize or show.
        return false;
    }

private:
    QToolButton* button_;
};

void setWarm(QLineEdit* field, bool warm) {
    // An unset property reads as false, so a new field counts as not warm. Leaving early spares a
    // restyle on each key press.
    if (field->property("warm").toBool() == warm) return;
    field->setProperty("warm", warm);
    // Style rules that depend on a property are not applied again when it changes; unpolish and
    // polish make the style look at the field afresh.
    field->style()->unpolish(field);
    field->style()->polish(field);
}

}  // namespace

SellerSignupPage::SellerSignupPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sellerSignupPage"));
    setAutoFillBackground(true);

    auto* page = scrollingColumn(this, 520, QMargins(24, 12, 24, 24));
    page->setSpacing(8);

    auto* bar = new QHBoxLayout;
    auto* back = backButton(QStringLiteral("sellerBack"));
    connect(back, &QPushButton::clicked, this, [this] {
        if (Navigator* nav = Navigator::of(this)) nav->popPage(this);
    });
    bar->addWidget(back);
    auto* title =
        themeLabel(QStringLiteral("sellerTitle"), zamo::tr("Sell online"), textColor, 20, 700);
    bar->addWidget(title, 1);
    page->addLayout(bar);
    page->addSpacing(4);
    page->addWidget(headerCard());
    page->addSpacing(10);

    name_ = labelledField(page, QStringLiteral("sellerName"), zamo::tr("Your name"), {},
                          QStringLiteral("person"));
    capitaliseWords(name_);
    page->addSpacing(4);
    storeName_ =
        labelledField(page, QStringLiteral("sellerStoreName"), zamo::tr("Store name (optional)"),
                      zamo::tr("For example: Meda Shop"), QStringLiteral("storefront"));
    capitaliseWords(storeName_);
    page->addSpacing(4);
    phone_ = labelledField(page, QStringLiteral("sellerPhone"), zamo::tr("Phone number"),
                           QStringLiteral("09…"), QStringLiteral("phone"));
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    page->addSpacing(4);
    password_ = labelledField(page, QStringLiteral("sellerPassword"), zamo::tr("Password"), {},
                              QStringLiteral("lock"), true);
    // The button is a child of the field and in no layout, so it has no place of its own until the
    // keeper sets its geometry.
    eye_ = new QToolButton(password_);
    eye_->setObjectName(QStringLiteral("sellerPasswordEye"));
    eye_->setAutoRaise(true);
    eye_->setCursor(Qt::PointingHandCursor);
    eye_->setIconSize(QSize(20, 20));
    new TrailingButtonKeeper(password_, eye_);
    connect(eye_, &QToolButton::clicked, this, [this] {
        passwordShown_ = !passwordShown_;
        render();
    });
    page->addWidget(
        themeLabel(QStringLiteral("sellerPasswordHint"), passwordHint(), mutedTextColor, 13, 400));
    page->addSpacing(4);
    area_ = labelledField(page, QStringLiteral("sellerArea"), zamo::tr("Area"),
                          zamo::tr("Bole, CMC, Piassa…"), QStringLiteral("public"));
    // The warm fill depends on the area text, so each edit has to draw again.
    connect(area_, &QLineEdit::textChanged, this, [this] { render(); });
    // Enter in the last field does the same as the button.
    connect(area_, &QLineEdit::returnPressed, this, [this] { submit(); });

    page->addSpacing(14);
    open_ =
        styledButton(QStringLiteral("sellerOpen"), zamo::tr("Open my seller account"), "primary");
    open_->setMinimumHeight(54);
    open_->setCursor(Qt::PointingHandCursor);
    connect(open_, &QPushButton::clicked, this, [this] { submit(); });
    page->addWidget(open_);
    spinner_ = new BusySpinner(30);
    page->addWidget(spinner_, 0, Qt::AlignHCenter);
    page->addSpacing(10);
    page->addWidget(new TermsFooter);
    page->addSpacing(6);
    auto* note = themeLabel(
        QStringLiteral("sellerNote"),
        zamo::tr(
            "Sell only things you are allowed to sell: legally imported, with tax paid where needed."),
        mutedTextColor, 12, 400);
    note->setAlignment(Qt::AlignHCenter);
    page->addWidget(note);
    page->addStretch();
    // Sets the starting state: spinner hidden, password masked, the eye given its icon and name,
    // and the empty area warm.
    render();
}

// Applies busy_, passwordShown_ and the area text to the widgets. It can run at any time and as
// often as needed, since it changes none of the three.
void SellerSignupPage::render() {
    open_->setVisible(!busy_);
    open_->setEnabled(!busy_);
    spinner_->setVisible(busy_);
    password_->setEchoMode(passwordShown_ ? QLineEdit::Normal : QLineEdit::Password);
    const QString eyeName = passwordShown_ ? zamo::tr("Hide password") : zamo::tr("Show password");
    eye_->setIcon(
        icon(passwordShown_ ? QStringLiteral("visibility_off") : QStringLiteral("visibility"),
             mutedTextColor(), 20));
    eye_->setToolTip(eyeName);
    eye_->setAccessibleName(eyeName);
    // Warm lasts while the trimmed area is empty. One letter ends it, though sellerSignupProblem
    // still asks for two before the form is sent.
    setWarm(area_, sellerAreaMissing(area_->text()));
}

QCoro::Task<> SellerSignupPage::submit() {
    // Hiding the button is not enough: Enter in the area field can still call this during a
    // sign-up.
    if (busy_) co_return;
    // The values are matched by position and all are strings, so the order must follow
    // SellerSignupForm's fields; a swap would compile unnoticed.
    const SellerSignupForm form{name_->text(), storeName_->text(), phone_->text(),
                                password_->text(), area_->text()};
    // Only the first problem is shown, and the page has not turned busy yet, so nothing needs
    // undoing.
    if (const auto problem = sellerSignupProblem(form)) {
        showErrorSnack(this, *problem);
        co_return;
    }
    QPointer self(this);
    busy_ = true;
    render();
    try {
        co_await sellerSignup(form);
        // The sign-in is already complete when sellerSignup returns, so if the page has gone, only
        // opening the home is skipped.
        if (!self) co_return;
        // busy_ stays set on success, so the button does not come back for a second account while
        // the home opens.
        openSignedInHome(this);
        co_return;
    } catch (const std::exception& e) {
        if (!self) co_return;
        // Reset before the message is shown, so the seller can correct the form and try again at
        // once.
        busy_ = false;
        render();
        showErrorSnack(this, failureText(e));
    }
}

}  // namespace zamo
