/*
 * Shows a sentence with two links that wraps and stays centred, and builds the web addresses those
 * links open. The parts are plain children without a QLayout, and place() does all the geometry.
 * The size hints and heightForWidth call it only to measure, while resizeEvent calls it to move
 * the parts, so the height promised to the parent layout is the height really used.
 */
#include "signin/screens/entries/terms_footer.h"

#include <QAbstractButton>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/url_opener.h"
#include "core/theme/theme_controller.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

constexpr int kGap = 4;

// Both the footer's words and its links: the spec's 12.5 px, rounded to a whole pixel.
QFont footerFont(bool link) {
    QFont f;
    f.setPixelSize(13);
    if (link) {
        f.setWeight(QFont::DemiBold);
        f.setUnderline(true);
    }
    return f;
}

// Words in the accent colour, underlined, that act as a button: Tab reaches them, Space and
// Enter press them, and assistive technology sees a button with the words as its name.
class FooterLink : public QAbstractButton {
public:
    FooterLink(const QString& objectName, const QString& text, QWidget* parent = nullptr)
        : QAbstractButton(parent) {
        setObjectName(objectName);
        setText(text);
        setAccessibleName(text);
        setFont(footerFont(true));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override {
        const QFontMetrics m(font());
        // The extra 4 px leave two on each side of the centred words, so the focus frame drawn
        // along the edge does not touch them.
        return {m.horizontalAdvance(text()) + 4, m.height() + 4};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(font());
        p.setPen(accentColor());
        p.drawText(rect(), Qt::AlignCenter, text());
        if (hasFocus()) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
        }
    }
};

ThemeLabel* footerWords(const QString& objectName, const QString& text) {
    auto* label = new ThemeLabel(text, mutedTextColor);
    label->setObjectName(objectName);
    label->setFont(footerFont(false));
    return label;
}

}  // namespace

QUrl sitePageUrl(const QString& page) {
    // Spaces go before slashes: a trailing space would hide the last slash from the loop below.
    QString base = defaultServerAddress().trimmed();
    while (base.endsWith(u'/')) base.chop(1);
    QString name = page.trimmed();
    while (name.startsWith(u'/')) name.remove(0, 1);
    return QUrl(base + u'/' + name);
}

void openSitePage(const QString& page) {
    openExternalUrl(sitePageUrl(page));
}

TermsFooter::TermsFooter(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("termsFooter"));
    auto* terms = new FooterLink(QStringLiteral("termsLink"), zamo::tr("Terms of use"), this);
    auto* privacy = new FooterLink(QStringLiteral("privacyLink"), zamo::tr("Privacy"), this);
    connect(terms, &QAbstractButton::clicked, this, [] { openSitePage(QStringLiteral("/terms")); });
    connect(privacy, &QAbstractButton::clicked, this,
            [] { openSitePage(QStringLiteral("/privacy")); });
    // The order here is the reading order, and place() lays the parts out in the same order.
    parts_ = {footerWords(QStringLiteral("termsLead"), zamo::tr("By continuing you agree to the")),
              terms, footerWords(QStringLiteral("termsAnd"), zamo::tr("and")), privacy};
    // The two word labels have no parent yet, and without a layout nothing else would adopt them.
    for (QWidget* part : parts_) part->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Take parts 100, 60, 20 and 50 wide and a width of 170. The first two use 100 + 4 + 60 = 164;
// adding 4 + 20 gives 188, so the third starts a new line, which ends at 20 + 4 + 50 = 74.
int TermsFooter::place(int width, bool apply) const {
    // Lines of whole parts; a part wider than the line gets a line of its own.
    QList<QList<QWidget*>> lines{{}};
    int used = 0;
    for (QWidget* part : parts_) {
        const int w = part->sizeHint().width();
        // The isEmpty() test lets a part that is too wide stay on a fresh line; without it an
        // empty line would come before that part.
        if (!lines.last().isEmpty() && used + kGap + w > width) {
            lines.append(QList<QWidget*>());
            used = 0;
        }
        used += (lines.last().isEmpty() ? 0 : kGap) + w;
        lines.last().append(part);
    }
    int y = 0;
    for (const QList<QWidget*>& line : lines) {
        // Starting at minus one gap cancels the gap added with the first part: 20 and 50 give -4 +
        // 24 + 54 = 74.
        int lineWidth = -kGap, lineHeight = 0;
        for (QWidget* part : line) {
            lineWidth += part->sizeHint().width() + kGap;
            lineHeight = std::max(lineHeight, part->sizeHint().height());
        }
        // A line of 74 in a width of 170 starts at 48. A line wider than the footer starts at 0,
        // so its beginning stays visible.
        int x = std::max(0, (width - lineWidth) / 2);
        for (QWidget* part : line) {
            const QSize hint = part->sizeHint();
            if (apply)
                part->setGeometry(x, y + (lineHeight - hint.height()) / 2, hint.width(),
                                  hint.height());
            x += hint.width() + kGap;
        }
        y += lineHeight;
    }
    return y;
}

int TermsFooter::heightForWidth(int width) const {
    return place(width, false);
}

// The preferred width puts all the parts on one line: 100, 60, 20 and 50 give 242 with three gaps.
QSize TermsFooter::sizeHint() const {
    int width = -kGap;
    for (QWidget* part : parts_) width += part->sizeHint().width() + kGap;
    return {width, place(width, false)};
}

// The footer can shrink to its widest part. At 100 the same parts take three lines, and the height
// returned is for that wrapped form.
QSize TermsFooter::minimumSizeHint() const {
    int widest = 0;
    for (QWidget* part : parts_) widest = std::max(widest, part->sizeHint().width());
    return {widest, place(widest, false)};
}

void TermsFooter::resizeEvent(QResizeEvent*) {
    place(width(), true);
}

}  // namespace zamo
