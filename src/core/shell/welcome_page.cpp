/*
 * Builds a scrolling column over a painted gradient: logo, name, features, then a button for each
 * way in that the app has. The whole page is laid out once, in the constructor, from the slots of
 * the shared screens() table, so these must be filled before. A tap makes the page with its slot's
 * factory and pushes it on the navigator around this widget.
 */
#include "core/shell/welcome_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/shell/navigator.h"
#include "core/shell/operator_entrance.h"
#include "core/shell/screens.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/app_fonts.h"
#include "core/ui/icons.h"
#include "core/ui/language_switch_button.h"
#include "core/ui/logo_mark.h"
#include "core/ui/wrapped_label.h"

namespace zamo {

namespace {

// White words on the gradient; the app's style sheet draws each by its object name or kind.
QLabel* whiteLabel(const QString& objectName, const QString& text) {
    auto* label = new WrappedLabel(text);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Line icons rather than symbol characters: no face of the app's font has those, and the
// system's search for one that does was a large part of the first screen's start.
QWidget* featureLine(const QString& iconName, const QString& text) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* glyph = new IconView(iconName, Qt::white, 18, 34, onBrandTintColor());
    // Half of the 34 above, which makes the tinted square a circle.
    glyph->setCornerRadius(17);
    markDecorative(glyph);  // the line beside it says what it stands for
    auto* label = new WrappedLabel(text);
    label->setProperty("kind", "welcomeFeature");
    // Top alignment keeps the icon beside the first line when the text wraps; the stretch gives
    // the label the rest of the width.
    layout->addWidget(glyph, 0, Qt::AlignTop);
    layout->addWidget(label, 1);
    return row;
}

}  // namespace

WelcomePage::WelcomePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("welcomePage"));
    build();
}

void WelcomePage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The gradient is made anew for the current size on each paint, so it spans the page after a
    // resize too. The scroll area lies over it, so it shows only where that area and its content
    // draw no background.
    p.fillRect(rect(), brandGradient(rect()));
}

void WelcomePage::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("welcomeScroll"));
    // Lets the content follow the width of the view, so that the labels wrap to it instead of
    // keeping their own preferred width.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("welcomeContent"));
    scroll->setWidget(content);
    auto* page = new QVBoxLayout(content);
    page->setContentsMargins(24, 16, 24, 28);

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(new LanguageSwitchButton);
    page->addLayout(top);

    // This layout has no parent yet; its widgets get theirs when columnWidget takes it over at the
    // end.
    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    auto* entrance = new OperatorEntrance(new LogoMark(92));
    column->addWidget(entrance, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    // The product's name and tagline read the same in both languages.
    column->addWidget(whiteLabel(QStringLiteral("welcomeTitle"), QStringLiteral("My Zamo")));
    QLabel* tagline = whiteLabel(QStringLiteral("welcomeTagline"), QStringLiteral("ዛሞ ሲሰላ"));
    preferEthiopicFaceFor(tagline, tagline->text());
    column->addWidget(tagline);
    column->addSpacing(6);
    QLabel* lead = whiteLabel(QStringLiteral("welcomeLead"),
                              zamo::tr("Know exactly what your business earns, every day."));
    preferEthiopicFaceFor(lead, lead->text());
    column->addWidget(lead);
    column->addSpacing(10);
    column->addWidget(
        featureLine(QStringLiteral("verified"),
                    zamo::tr("Every Telebirr and CBE payment checked automatically")));
    column->addWidget(featureLine(QStringLiteral("groups"),
                                  zamo::tr("Staff, tips, commission and schedules in one place")));
    column->addWidget(featureLine(QStringLiteral("trending_up"),
                                  zamo::tr("Daily dashboard and PDF / Excel reports")));
    column->addSpacing(18);

    // A way in appears only once its screen exists.
    struct Entry {
        const char* name;
        QString text;
        const Screens::PageFactory* factory;
        const char* kind;
        int height;
        const char* icon;
    };
    const Screens& s = screens();
    const Entry entries[] = {
        {"registerBusiness", zamo::tr("Register my business"), &s.signupWizard, "welcomeMain", 56,
         nullptr},
        {"haveAccount", zamo::tr("I already have an account"), &s.tillSetup, "welcomeSecond", 52,
         nullptr},
        {"sellerSignup", zamo::tr("No shop? Sell online: free seller account"), &s.sellerSignup,
         "welcomeSmall", 48, "sell"},
        {"courierLogin", zamo::tr("I deliver: My Zamo Delivery"), &s.courierLogin, "welcomeSmall",
         48, "motorbike"},
        {"staffLogin", zamo::tr("I work at a shop: My Zamo Staff"), &s.staffLogin, "welcomeSmall",
         48, "badge"},
    };
    for (const Entry& e : entries) {
        // A slot nobody filled gives no button, not a disabled one. The rest keep the order of the
        // table above.
        if (!*e.factory) continue;
        auto* button = new QPushButton(e.text);
        button->setObjectName(QLatin1String(e.name));
        if (e.icon) {
            button->setIcon(icon(QLatin1String(e.icon), Qt::white, 18));
            button->setIconSize(QSize(18, 18));
        }
        button->setAccessibleName(e.text);
        button->setProperty("kind", e.kind);
        button->setMinimumHeight(e.height);
        button->setCursor(Qt::PointingHandCursor);
        // The click comes after entries is gone, so the lambda keeps its own copy of the factory.
        // A slot that is changed later does not affect this button.
        const Screens::PageFactory factory = *e.factory;
        connect(button, &QPushButton::clicked, this, [this, factory] {
            // The factory runs only with a navigator to take the page, and it is called again on
            // each tap.
            if (Navigator* nav = Navigator::of(this)) nav->push(factory());
        });
        column->addWidget(button);
    }

    auto* holder = new QHBoxLayout;
    holder->addStretch();
    auto* columnWidget = new QWidget;
    columnWidget->setMaximumWidth(520);
    columnWidget->setLayout(column);
    // The column takes the width first, up to its 520 limit, and the side stretches share what is
    // left: of 952 pixels, 432 remain, about 216 on each side.
    holder->addWidget(columnWidget, 10);
    holder->addStretch();
    page->addLayout(holder);
    // Takes up spare height, so the content stays at the top of a tall window.
    page->addStretch();
}

}  // namespace zamo
