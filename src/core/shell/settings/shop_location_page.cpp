/*
 * Edits a shop's address and GPS pin in a ShopLocationForm, which holds the page's working copy of
 * the data. The constructor shows a spinner and starts loading the places; only their arrival
 * builds the widgets. From then on an edit writes straight into the form, and render() updates
 * what depends on the city or the pin. Saving emits the finished record and pops the page, and
 * openShopLocation() turns that signal into the result of a coroutine.
 */
#include "core/shell/settings/shop_location_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/url_opener.h"
#include "core/shell/navigator.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accent_icon.h"
#include "core/ui/app_card.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/device_position.h"
#include "core/ui/form_field.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/save_shortcut.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

QComboBox* dropDown(const QString& objectName) {
    auto* box = new QComboBox;
    box->setObjectName(objectName);
    box->setMinimumHeight(48);
    return box;
}

}  // namespace

ShopLocationPage::ShopLocationPage(std::optional<QJsonObject> location, QWidget* parent)
    : SectionPage(zamo::tr("Shop location"), new QWidget, parent) {
    setObjectName(QStringLiteral("shopLocationPage"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    spinner_ = new BusySpinner(36);
    layout->addWidget(spinner_, 1, Qt::AlignCenter);
    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("shopLocationBody"));
    body_->hide();
    layout->addWidget(body_, 1);
    // Comes last: the load it starts uses spinner_ and body_, and a QCoro task runs at once up to
    // its first wait.
    initShopLocationPage(location);
}

void ShopLocationPage::initShopLocationPage(const std::optional<QJsonObject>& location) {
    form_ = ShopLocationForm(ShopLocation::fromJson(location.value_or(QJsonObject())));
    loadShopLocationPlaces();
}

QCoro::Task<> ShopLocationPage::loadShopLocationPlaces() {
    // The page can be closed while the request runs. After the wait self is null in that case, so
    // both the normal path and the catch leave before they touch a member.
    QPointer self(this);
    try {
        const QJsonValue reply = co_await api().apiGet(QStringLiteral("/public/places"));
        if (!self) co_return;
        // The places must be in the form before buildForm(), which reads them to fill the city
        // list. A reply that is not a JSON object counts as an empty one.
        form_.applyPlaces(Places::fromJson(reply.toObject()));
        buildForm();
    } catch (const std::exception& e) {
        if (!self) co_return;
        // The page keeps its spinner: it can only be left.
        showErrorSnack(this, e);
    }
}

void ShopLocationPage::buildForm() {
    auto* column = scrollingColumn(body_, 640, QMargins(16, 8, 16, 32));
    column->setSpacing(0);
    // clang-format off
    const QString intro = zamo::tr("Buyers get directions to your shop, and delivery partners find it quickly.");
    // clang-format on
    column->addWidget(
        themeLabel(QStringLiteral("shopLocationIntro"), intro, mutedTextColor, 15, 400));
    column->addSpacing(14);

    // The pin.
    auto* pinBox = new QWidget;
    auto* pinColumn = new QVBoxLayout(pinBox);
    pinColumn->setContentsMargins(0, 0, 0, 0);
    pinColumn->setSpacing(10);
    auto* pinRow = new QHBoxLayout;
    pinRow->setSpacing(10);
    // Both icons are built once and share the row; render() shows exactly one of them, depending
    // on the pin.
    pinIcon_ = new IconView(QStringLiteral("my_location"), mutedTextColor(), 22);
    pinDone_ = new IconView(QStringLiteral("place_checked"), accentColor(), 22);
    pinLine_ = themeLabel(QStringLiteral("shopPinLine"), QString(), textColor, 15, 700);
    pinRow->addWidget(pinIcon_);
    pinRow->addWidget(pinDone_);
    pinRow->addWidget(pinLine_, 1);
    pinColumn->addLayout(pinRow);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    locate_ = new LocateButton(QStringLiteral("shopLocate"), "primary");
    connect(locate_, &QPushButton::clicked, this, [this] { useDeviceLocation(); });
    map_ = styledButton(QStringLiteral("shopSeeOnMap"), QString(), "secondary");
    setAccentIcon(map_, QStringLiteral("map"), 18);
    const QString seeOnMap = zamo::tr("See on map");
    map_->setText(QStringLiteral("  ") + seeOnMap);
    map_->setAccessibleName(seeOnMap);
    connect(map_, &QPushButton::clicked, this, [this] { openLocationOnMap(); });
    buttons->addWidget(locate_);
    buttons->addWidget(map_);
    buttons->addStretch();
    pinColumn->addLayout(buttons);
    auto* card = new AppCard(pinBox);
    card->setObjectName(QStringLiteral("shopPinCard"));
    card->setPadding(16);
    column->addWidget(card);
    column->addSpacing(12);

    city_ = dropDown(QStringLiteral("shopCity"));
    fillCities();
    // activated fires only for a choice by the user, so the index that render() sets does not come
    // back here. The form takes the city first, because fillSubcities() and render() both read it
    // from there.
    connect(city_, &QComboBox::activated, this, [this](int index) {
        form_.pickCity(city_->itemData(index).toString());
        fillSubcities();
        render();
    });
    column->addWidget(captioned(zamo::tr("City"), city_));

    otherCity_ = hintField(QStringLiteral("shopOtherCity"), QString());
    // The text is set before the signal is connected, so prefilling does not write back to the
    // form.
    otherCity_->setText(form_.otherCity);
    connect(otherCity_, &QLineEdit::textChanged, this,
            [this](const QString& text) { form_.otherCity = text; });
    otherCityBox_ = captioned(zamo::tr("Which city?"), otherCity_);
    column->addSpacing(10);
    column->addWidget(otherCityBox_);

    subcityList_ = dropDown(QStringLiteral("shopSubcityList"));
    connect(subcityList_, &QComboBox::activated, this,
            [this](int index) { form_.pickSubcity(subcityList_->itemData(index).toString()); });
    // Two boxes with the same caption take turns: the list for a city that has one, the free text
    // otherwise. The form keeps the picked key and the typed text apart, so typing leaves the
    // picked key alone.
    subcityListBox_ = captioned(zamo::tr("Sub city"), subcityList_);
    subcityText_ = hintField(QStringLiteral("shopSubcityText"), QString());
    subcityText_->setText(form_.typedSubcity);
    connect(subcityText_, &QLineEdit::textChanged, this,
            [this](const QString& text) { form_.typedSubcity = text; });
    subcityTextBox_ = captioned(zamo::tr("Sub city"), subcityText_);
    column->addSpacing(10);
    column->addWidget(subcityListBox_);
    column->addWidget(subcityTextBox_);
    fillSubcities();

    auto* areaRow = new QHBoxLayout;
    areaRow->setSpacing(10);
    // The text fields from here on stay local: render() never touches them, and their handlers
    // keep the form current.
    auto* area = hintField(QStringLiteral("shopArea"), zamo::tr("e.g. CMC, Megenagna, Piassa"));
    area->setText(form_.area);
    connect(area, &QLineEdit::textChanged, this, [this](const QString& t) { form_.area = t; });
    auto* woreda = hintField(QStringLiteral("shopWoreda"), QString());
    // Only a hint to input methods, not a validator: the form takes whatever text the field ends
    // up with.
    woreda->setInputMethodHints(Qt::ImhDigitsOnly);
    woreda->setText(form_.woreda);
    connect(woreda, &QLineEdit::textChanged, this, [this](const QString& t) { form_.woreda = t; });
    areaRow->addWidget(captioned(zamo::tr("Area (sefer)"), area), 2);
    areaRow->addWidget(captioned(zamo::tr("Woreda"), woreda), 1);
    column->addSpacing(10);
    column->addLayout(areaRow);

    auto* landmark =
        hintField(QStringLiteral("shopLandmark"), zamo::tr("e.g. Edna Mall, St. George church"));
    landmark->setText(form_.landmark);
    connect(landmark, &QLineEdit::textChanged, this,
            [this](const QString& t) { form_.landmark = t; });
    column->addSpacing(10);
    column->addWidget(captioned(zamo::tr("Near (landmark)"), landmark));

    auto* details = hintField(QStringLiteral("shopDetails"),
                              zamo::tr("e.g. Gift building, ground floor, shop 12"));
    details->setText(form_.details);
    connect(details, &QLineEdit::textChanged, this,
            [this](const QString& t) { form_.details = t; });
    column->addSpacing(10);
    column->addWidget(captioned(zamo::tr("Building, floor, shop number"), details));

    auto* save = styledButton(QStringLiteral("shopLocationSave"), zamo::tr("Save"), "primary");
    connect(save, &QPushButton::clicked, this, [this] { saveShopLocation(); });
    saveWithCtrlS(this, save);
    column->addSpacing(18);
    column->addWidget(save);
    column->addStretch();

    spinner_->hide();
    body_->show();
    render();
}

void fillCityBox(QComboBox* box, const Places& places) {
    box->clear();
    // The name is shown and the key travels as item data, which is what the handlers and
    // findData() work with. With three places the entry for another city gets index 3.
    for (const Place& c : places.cities()) box->addItem(c.name(), c.key);
    box->addItem(zamo::tr("Other city"), QString::fromLatin1(otherCityKey));
}

void fillSubcityBox(QComboBox* box, const Places& places, const QString& city,
                    const std::optional<QString>& chosen) {
    box->clear();
    for (const Place& s : places.subcitiesOf(city)) box->addItem(s.name(), s.key);
    // Qt selects the first item added to an empty box, which would show a sub city nobody picked.
    // So the index is always set here: for keys a, b and c, a chosen b gives 1, while no choice or
    // an unlisted key gives -1, an empty box.
    box->setCurrentIndex(chosen ? box->findData(*chosen) : -1);
}

void ShopLocationPage::fillCities() {
    fillCityBox(city_, *form_.places());
}

void ShopLocationPage::fillSubcities() {
    if (form_.places())
        fillSubcityBox(subcityList_, *form_.places(), form_.cityKey, form_.subcityKey);
}

void ShopLocationPage::render() {
    // useDeviceLocation() is public and can ask for a redraw while the places still load; until
    // buildForm() has run there are no widgets to update.
    if (!city_) return;
    const bool pin = form_.hasPin();
    pinIcon_->setVisible(!pin);
    pinDone_->setVisible(pin);
    pinLine_->setText(pin ? pinAddedLine(form_.accuracy)
                          : zamo::tr("Stand inside the shop and tap the button."));
    locate_->setLabel(pin ? zamo::tr("Update GPS location") : zamo::tr("Use my current location"));
    locate_->setLocating(locating_);
    map_->setVisible(pin);
    city_->setCurrentIndex(city_->findData(form_.cityKey));
    otherCityBox_->setVisible(form_.cityKey == QLatin1String(otherCityKey));
    const bool list = form_.cityHasSubcityList();
    subcityListBox_->setVisible(list);
    subcityTextBox_->setVisible(!list);
}

QCoro::Task<> ShopLocationPage::useDeviceLocation() {
    return locateInto(this, &form_, &locating_, [this] { render(); });
}

void ShopLocationPage::saveShopLocation() {
    // A problem stops the save with its message, and the page stays open with everything entered.
    if (const auto problem = form_.saveProblem()) {
        showErrorSnack(this, *problem);
        return;
    }
    // The record goes out before the page is popped: openShopLocation() must have its result by
    // the time its wait ends.
    Q_EMIT saved(form_.result());
    if (Navigator* nav = Navigator::of(this)) nav->popPage(this);
}

void ShopLocationPage::openLocationOnMap() {
    if (!form_.lat || !form_.lng) return;
    openExternalUrl(mapSearchUrl(*form_.lat, *form_.lng));
}

QCoro::Task<std::optional<QJsonObject>> openShopLocation(QWidget* context,
                                                         std::optional<QJsonObject> location) {
    Navigator* nav = Navigator::of(context);
    // Without a navigator the caller gets the same answer as when the person goes back. The page
    // is created only after this check, since it has no parent to delete it.
    if (!nav) co_return std::nullopt;
    auto* page = new ShopLocationPage(std::move(location));
    std::optional<QJsonObject> result;
    // The slot writes to a local of this coroutine, which stays alive while the wait below is
    // suspended. If the page closes without saving, result is still empty.
    QObject::connect(page, &ShopLocationPage::saved, page,
                     [&result](const QJsonObject& saved) { result = saved; });
    co_await nav->pushAndWait(page, QStringLiteral("shopLocation"));
    co_return result;
}

}  // namespace zamo
