/*
 * Lets an owner move between businesses: it loads the list, shows it in a sheet, then posts the
 * pick and rebuilds the shell. openBusinessSwitcher() drives the whole path and the sheet only
 * records a choice. The session is changed after the server has answered the switch, and the new
 * OwnerHome is created after that, so it starts on the new business. The flow suspends several
 * times, and the home or the sheet may be gone at each return, which is why both are held in
 * QPointers and checked again.
 */
#include "core/shell/home/business_switcher.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/catalog/business_types.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/shell/home/owner_home.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/theme/theme_controller.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

// One business, or the add row: an icon, a bold line, a muted line, a check.
class SwitcherRow : public QAbstractButton {
public:
    // A row is given either a glyph or an icon name, with the other left empty; paintEvent() tries
    // the glyph first.
    SwitcherRow(QString glyph, QString icon, QString title, QString subtitle, bool current,
                QWidget* parent = nullptr)
        : QAbstractButton(parent),
          glyph_(std::move(glyph)),
          icon_(std::move(icon)),
          subtitle_(std::move(subtitle)),
          current_(current) {
        setText(title);
        setAccessibleName(title);
        // What the row shows besides its name: the check on the current business, the address.
        QStringList told;
        if (current) told << zamo::tr("Current business");
        if (!subtitle_.isEmpty()) told << subtitle_;
        setAccessibleDescription(zamo::joinList(told));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setMinimumHeight(60);
    }
    // The height of 62 is also the figure per row in the size passed to addSheetList(), so the two
    // change together. Three shops and the add row give 130 + 62 * 4 = 378.
    QSize sizeHint() const override { return {360, 62}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || isDown()) {
            p.setPen(Qt::NoPen);
            p.setBrush(colorWithOpacity(textColor(), isDown() ? 0.08 : 0.04));
            p.drawRoundedRect(QRectF(rect()).adjusted(4, 2, -4, -2), 12, 12);
        }
        const QRectF icon(16, height() / 2.0 - 12, 24, 24);
        if (!glyph_.isEmpty()) {
            QFont g = font();
            g.setPixelSize(21);
            p.setFont(g);
            p.setPen(accentColor());
            p.drawText(icon, Qt::AlignCenter, glyph_);
        } else {
            paintIcon(p, icon, icon_, accentColor());
        }
        const qreal left = icon.right() + 16;
        // The wider margin keeps the text clear of the check. In a row 360 px wide the text starts
        // at 56 and ends at 312 on the current business, where the check begins at 320; on other
        // rows it ends at 344.
        const qreal right = width() - (current_ ? 48 : 16);
        QFont bold = font();
        bold.setPixelSize(15);
        bold.setWeight(QFont::Bold);
        QFont small = font();
        small.setPixelSize(13);
        const QFontMetrics fb(bold), fs(small);
        // Without an address the name stands in the middle of the row.
        const int lines = fb.height() + (subtitle_.isEmpty() ? 0 : fs.height());
        // The lines are centred as one block: with line heights of 18 and 16 in a 62 px row, top
        // is 31 - 17 = 14. With the name alone it is 31 - 9 = 22.
        const qreal top = height() / 2.0 - lines / 2.0;
        p.setFont(bold);
        p.setPen(textColor());
        p.drawText(QRectF(left, top, right - left, fb.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   fb.elidedText(text(), Qt::ElideRight, int(right - left)));
        p.setFont(small);
        p.setPen(mutedTextColor());
        p.drawText(QRectF(left, top + fb.height(), right - left, fs.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   fs.elidedText(subtitle_, Qt::ElideRight, int(right - left)));
        if (current_)
            paintIcon(p, QRectF(width() - 40, height() / 2.0 - 11, 22, 22), QStringLiteral("check"),
                      accentColor());
    }

private:
    QString glyph_;
    QString icon_;
    QString subtitle_;
    bool current_;
};

}  // namespace

QCoro::Task<QList<QJsonObject>> loadOwnerShops() {
    const QJsonValue reply = co_await api().apiGet(QStringLiteral("/auth/owner/shops"));
    co_return asMapList(reply);
}

// If the request throws, the coroutine leaves before applyBusinessSwitch(), so the session keeps
// the business it had.
QCoro::Task<> switchBusiness(qint64 shopId) {
    QJsonObject body;
    body.insert(QStringLiteral("shop_id"), shopId);
    const QJsonValue reply = co_await api().apiPost(QStringLiteral("/auth/owner/switch"), body);
    api().applyBusinessSwitch(reply.toObject());
}

BusinessSwitcherSheet::BusinessSwitcherSheet(const QList<QJsonObject>& shops, bool canAdd,
                                             QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("businessSwitcher"));
    setWindowTitle(zamo::tr("My businesses"));
    setMinimumWidth(340);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 18, 8, 14);
    column->setSpacing(2);
    auto* heading = new ThemeLabel(zamo::tr("My businesses"), textColor);
    heading->setObjectName(QStringLiteral("switcherHeading"));
    heading->setTextStyle(18, 800);
    heading->setContentsMargins(16, 0, 16, 8);
    column->addWidget(heading);

    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const QJsonObject& shop : shops) {
        const QString vertical = textOf(shop, QStringLiteral("vertical"), api().signIn().vertical);
        const qint64 id = intOf(shop, QStringLiteral("id"));
        const bool current = flagOf(shop, QStringLiteral("current"));
        auto* row = new SwitcherRow(iconGlyph(businessTypeFor(vertical).icon), {},
                                    textOf(shop, QStringLiteral("name")),
                                    textOf(shop, QStringLiteral("address")), current);
        row->setObjectName(QStringLiteral("shop-%1").arg(id));
        connect(row, &QAbstractButton::clicked, this, [this, id, current] {
            // Picking the current business counts as no choice, so the sheet closes and no switch
            // request is sent.
            choose(current ? std::nullopt : std::optional<qint64>(id));
        });
        rows->addWidget(row);
    }
    // The caller decides this from whether a wizard is registered, so the row is not offered when
    // nothing could open.
    if (canAdd) {
        auto* add =
            new SwitcherRow({}, QStringLiteral("add"), zamo::tr("Add a branch or another business"),
                            zamo::tr("Your name, phone and password are used again"), false);
        add->setObjectName(QStringLiteral("addBusiness"));
        connect(add, &QAbstractButton::clicked, this, [this] { choose(addChoice); });
        rows->addWidget(add);
    }
    // A long list scrolls inside the sheet, which may take the window's height.
    addSheetList(this, column, list, 130 + 62 * int(shops.size() + (canAdd ? 1 : 0)));
}

// The choice is stored before accept() closes the dialog, so it is there when the waiting flow
// reads it. A dialog closed in another way leaves choice_ empty.
void BusinessSwitcherSheet::choose(std::optional<qint64> choice) {
    choice_ = choice;
    accept();
}

void BusinessSwitcherSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), cardColor());
}

QCoro::Task<> openBusinessSwitcher(OwnerHome& home) {
    // After the first wait the reference may dangle, so from here on the code goes through this
    // guarded pointer.
    QPointer<OwnerHome> self(&home);
    QList<QJsonObject> shops;
    try {
        shops = co_await loadOwnerShops();
    } catch (const std::exception&) {
        // The sheet still opens: the owner may want to add a business.
    }
    if (!self) co_return;
    const Screens& s = screens();
    // The home is the sheet's parent, so destroying the home destroys the sheet too and clears
    // both pointers.
    QPointer<BusinessSwitcherSheet> sheet =
        new BusinessSwitcherSheet(shops, bool(s.addBusinessWizard), self);
    co_await openAndWait(sheet);
    if (!self || !sheet) co_return;
    const std::optional<qint64> choice = sheet->choice();
    // Without this the closed sheet would live on as a child of the home. The choice has been
    // copied out already.
    sheet->deleteLater();
    if (!choice) co_return;
    Navigator* nav = Navigator::of(self);
    // addChoice is -1 and shares the type of the shop ids, so it must be sorted out before the
    // value is sent as an id.
    if (*choice == BusinessSwitcherSheet::addChoice) {
        if (nav && s.addBusinessWizard) co_await nav->pushAndWait(s.addBusinessWizard());
        co_return;
    }
    try {
        co_await switchBusiness(*choice);
    } catch (const std::exception& e) {
        // The home may have closed during the request, and then there is nowhere to show the
        // error.
        if (self) showErrorSnack(self, e);
        co_return;
    }
    if (!self) co_return;
    // A fresh shell for the business now signed in, with nothing of the old one above it.
    nav = Navigator::of(self);
    // Looked up again above because the earlier raw pointer was taken before a wait and may be
    // stale. Nothing may use the old home after this call.
    if (nav) nav->replaceAll(new OwnerHome);
}

}  // namespace zamo
