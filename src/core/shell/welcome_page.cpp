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
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/language_switch_button.h"
#include "core/ui/logo_mark.h"

namespace zamo {

namespace {

QLabel* whiteLabel(const QString& text, int px, int weight, qreal opacity = 1.0) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: rgba(255,255,255,%1); font-size: %2px; font-weight: %3; "
                                        "background: transparent;")
                             .arg(qRound(opacity * 255))
                             .arg(px)
                             .arg(weight));
    return label;
}

QWidget* featureLine(const QString& icon, const QString& text) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* glyph = new QLabel(icon);
    glyph->setFixedSize(34, 34);
    glyph->setAlignment(Qt::AlignCenter);
    markDecorative(glyph);  // the line beside it says what it stands for
    glyph->setStyleSheet(QStringLiteral("color: white; font-size: 17px; font-weight: 700; "
                                        "background: rgba(255,255,255,40); border-radius: 17px;"));
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: white; font-size: 15px; background: transparent;"));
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
    p.fillRect(rect(), brandGradient(rect()));
}

void WelcomePage::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { width: 8px; background: transparent; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,70); border-radius: 4px; min-height: 40px; }"
        "QScrollBar::add-line, QScrollBar::sub-line, QScrollBar::add-page, QScrollBar::sub-page "
        "{ height: 0; background: transparent; }"));
    outer->addWidget(scroll);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("welcomeContent"));
    scroll->setWidget(content);
    auto* page = new QVBoxLayout(content);
    page->setContentsMargins(24, 16, 24, 28);

    auto* top = new QHBoxLayout;
    top->addStretch();
    auto* language = new LanguageSwitchButton;
    language->setStyleSheet(QStringLiteral("color: white; background: rgba(255,255,255,36); border: none; "
                                           "border-radius: 14px; padding: 6px 14px; font-weight: 600;"));
    top->addWidget(language);
    page->addLayout(top);

    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    auto* entrance = new OperatorEntrance(new LogoMark(92));
    column->addWidget(entrance, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    // The product's name and tagline read the same in both languages.
    column->addWidget(whiteLabel(QStringLiteral("My Zamo"), 34, 800));
    column->addWidget(whiteLabel(QStringLiteral("ዛሞ ሲሰላ"), 20, 400, 0.85));
    column->addSpacing(6);
    auto* lead = whiteLabel(zamo::tr("Know exactly what your business earns, every day."), 18, 500);
    lead->setObjectName(QStringLiteral("welcomeLead"));
    column->addWidget(lead);
    column->addSpacing(10);
    column->addWidget(featureLine(QStringLiteral("✓"),
                                  zamo::tr("Every Telebirr and CBE payment checked automatically")));
    column->addWidget(featureLine(QStringLiteral("☺"),
                                  zamo::tr("Staff, tips, commission and schedules in one place")));
    column->addWidget(featureLine(QStringLiteral("↗"), zamo::tr("Daily dashboard and PDF / Excel reports")));
    column->addSpacing(18);

    // A way in appears only once its screen exists.
    struct Entry {
        const char* name;
        QString text;
        const Screens::PageFactory* factory;
        const char* kind;
        int height;
    };
    const Screens& s = screens();
    const Entry entries[] = {
        {"registerBusiness", zamo::tr("Register my business"), &s.signupWizard, "welcomeMain", 56},
        {"haveAccount", zamo::tr("I already have an account"), &s.tillSetup, "welcomeSecond", 52},
        {"sellerSignup", QStringLiteral("🏷  ") + zamo::tr("No shop? Sell online: free seller account"),
         &s.sellerSignup, "welcomeSmall", 48},
        {"courierLogin", QStringLiteral("⛟  ") + zamo::tr("I deliver: My Zamo Delivery"), &s.courierLogin,
         "welcomeSmall", 48},
        {"staffLogin", QStringLiteral("☺  ") + zamo::tr("I work at a shop: My Zamo Staff"), &s.staffLogin,
         "welcomeSmall", 48},
    };
    const QString accent = accentColor().name();
    for (const Entry& e : entries) {
        if (!*e.factory) continue;
        auto* button = new QPushButton(e.text);
        button->setObjectName(QLatin1String(e.name));
        // A glyph before the words is a picture: the name is the words alone.
        const qsizetype words = e.text.indexOf(QLatin1String("  "));
        button->setAccessibleName(words < 0 ? e.text : e.text.mid(words + 2));
        button->setMinimumHeight(e.height);
        button->setCursor(Qt::PointingHandCursor);
        const QString kind = QLatin1String(e.kind);
        if (kind == QLatin1String("welcomeMain")) {
            button->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: none; "
                                                 "border-radius: 14px; font-size: 16px; font-weight: 600; }")
                                      .arg(accent));
        } else if (kind == QLatin1String("welcomeSecond")) {
            button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: white; "
                                                 "border: 2px solid rgba(255,255,255,200); border-radius: 14px; "
                                                 "font-size: 16px; font-weight: 600; }"));
        } else {
            button->setStyleSheet(QStringLiteral("QPushButton { background: rgba(255,255,255,30); color: white; "
                                                 "border: none; border-radius: 12px; font-size: 14px; }"));
        }
        const Screens::PageFactory factory = *e.factory;
        connect(button, &QPushButton::clicked, this, [this, factory] {
            if (Navigator* nav = Navigator::of(this)) nav->push(factory());
        });
        column->addWidget(button);
    }

    auto* holder = new QHBoxLayout;
    holder->addStretch();
    auto* columnWidget = new QWidget;
    columnWidget->setMaximumWidth(520);
    columnWidget->setLayout(column);
    holder->addWidget(columnWidget, 10);
    holder->addStretch();
    page->addLayout(holder);
    page->addStretch();
}

}  // namespace zamo
