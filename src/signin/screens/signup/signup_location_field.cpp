/*
 * Fills a business's place into a value owned by its creator. The constructor shows a spinner and
 * starts loadPlaces(), which calls build() once the places have come or failed to come. From then
 * on each edit is written to value_ at once, and render() derives what is visible or marked from
 * value_ and places_, so the widgets hold no answer of their own. A handler must change value_
 * first and call render() after.
 */
#include "signin/screens/signup/signup_location_field.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/shell/settings/shop_location_page.h"
#include "core/theme/theme_controller.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/device_position.h"
#include "core/ui/form_field.h"
#include "core/ui/icons.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {}  // namespace

SignupLocationField::SignupLocationField(SignupLocationValue* value,
                                         std::optional<QString> serverAddress, QWidget* parent)
    : QWidget(parent), value_(value), serverAddress_(std::move(serverAddress)) {
    setObjectName(QStringLiteral("signupLocationField"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    spinner_ = new BusySpinner(28);
    // The spinner sits in a box of its own so that build() can hide it together with its margins,
    // through parentWidget().
    auto* spinnerBox = new QWidget;
    auto* spinnerLayout = new QHBoxLayout(spinnerBox);
    spinnerLayout->setContentsMargins(12, 12, 12, 12);
    spinnerLayout->addWidget(spinner_, 0, Qt::AlignCenter);
    layout->addWidget(spinnerBox);
    body_ = new QWidget;
    body_->hide();
    layout->addWidget(body_);
    // This comes last because a QCoro task runs at once up to its first wait, and what follows
    // needs spinner_ and body_.
    loadPlaces();
}

// Fetches the places, then builds the form whether or not that worked: after a failure `places` is
// simply the default, empty one.
QCoro::Task<> SignupLocationField::loadPlaces() {
    // The field can be destroyed while the request runs, since a rebuilt step replaces it. The
    // pointer is then null, and no member may be touched.
    QPointer self(this);
    // This changes the shared session's address, so later requests go there too.
    if (serverAddress_) api().setBaseUrl(*serverAddress_);
    Places places;
    try {
        const QJsonValue reply = co_await api().apiGet(QStringLiteral("/public/places"));
        places = Places::fromJson(reply.toObject());
    } catch (const std::exception&) {
        // Silent: only "Other city" is left to pick.
    }
    if (!self) co_return;
    // The places are stored before build(), which reads *places_ without a check.
    places_ = std::move(places);
    build();
}

// Runs once per field: body_ can take only one layout, and places_ must already be set.
void SignupLocationField::build() {
    spinner_->parentWidget()->hide();
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* pair = new QHBoxLayout;
    pair->setSpacing(10);
    city_ = new QComboBox;
    city_->setObjectName(QStringLiteral("signupCity"));
    city_->setMinimumHeight(48);
    fillCityBox(city_, *places_);
    // `activated` comes only from the user's own pick, so the setCurrentIndex() in render() does
    // not lead back here. The city is stored first, as both calls below read it.
    connect(city_, &QComboBox::activated, this, [this](int index) {
        value_->pickCity(city_->itemData(index).toString());
        fillSubcities();
        render();
    });
    pair->addWidget(captioned(zamo::tr("City"), city_), 1);
    subcityList_ = new QComboBox;
    subcityList_->setObjectName(QStringLiteral("signupSubcityList"));
    subcityList_->setMinimumHeight(48);
    // No render() follows, because no mark or visibility depends on the sub city.
    connect(subcityList_, &QComboBox::activated, this,
            [this](int index) { value_->subcityKey = subcityList_->itemData(index).toString(); });
    subcityListBox_ = captioned(zamo::tr("Sub city"), subcityList_);
    subcityText_ = hintField(QStringLiteral("signupSubcityText"), QString());
    // The stored text goes in before the signal is connected, so filling the field does not count
    // as typing.
    subcityText_->setText(value_->typedSubcity);
    connect(subcityText_, &QLineEdit::textChanged, this,
            [this](const QString& t) { value_->typedSubcity = t; });
    subcityTextBox_ = captioned(zamo::tr("Sub city"), subcityText_);
    // Both sub city boxes share this place in the row, and render() shows just one of them.
    pair->addWidget(subcityListBox_, 1);
    pair->addWidget(subcityTextBox_, 1);
    column->addLayout(pair);

    otherCity_ = hintField(QStringLiteral("signupOtherCity"), QString());
    otherCity_->setText(value_->otherCity);
    connect(otherCity_, &QLineEdit::textChanged, this, [this](const QString& t) {
        value_->otherCity = t;
        render();
    });
    otherCityBox_ = captioned(zamo::tr("Which city?"), otherCity_);
    column->addWidget(otherCityBox_);

    area_ = hintField(QStringLiteral("signupArea"), zamo::tr("e.g. CMC, Megenagna, Piassa"));
    area_->setText(value_->area);
    connect(area_, &QLineEdit::textChanged, this, [this](const QString& t) {
        value_->area = t;
        render();
    });
    column->addWidget(captioned(zamo::tr("Area (sefer)"), area_));
    landmark_ =
        hintField(QStringLiteral("signupLandmark"), zamo::tr("e.g. Edna Mall, St. George church"));
    landmark_->setText(value_->landmark);
    connect(landmark_, &QLineEdit::textChanged, this, [this](const QString& t) {
        value_->landmark = t;
        render();
    });
    column->addWidget(captioned(zamo::tr("Near (landmark)"), landmark_));

    locate_ = new LocateButton(QStringLiteral("signupLocate"), "text");
    locate_->setLabel(zamo::tr("Use my current location (if you are at the business now)"));
    connect(locate_, &QPushButton::clicked, this, [this] { locateForSignup(); });
    column->addWidget(locate_, 0, Qt::AlignLeft);
    pinRow_ = new QWidget;
    auto* pin = new QHBoxLayout(pinRow_);
    pin->setContentsMargins(0, 0, 0, 0);
    pin->setSpacing(6);
    pin->addWidget(new IconView(QStringLiteral("place_checked"), accentColor(), 20));
    pinLine_ = themeLabel(QStringLiteral("signupPinLine"), QString(), textColor, 14, 600);
    pin->addWidget(pinLine_);
    auto* remove = styledButton(QStringLiteral("signupRemovePin"), zamo::tr("Remove"), "text");
    // With the pin gone, render() swaps this row for the locate button and may mark area and
    // landmark again.
    connect(remove, &QPushButton::clicked, this, [this] {
        value_->removePin();
        render();
    });
    pin->addWidget(remove);
    pin->addStretch();
    column->addWidget(pinRow_);

    fillSubcities();
    body_->show();
    render();
}

void SignupLocationField::fillSubcities() {
    fillSubcityBox(subcityList_, *places_, value_->city, value_->subcityKey);
}

void SignupLocationField::render() {
    // Until build() has run there are no widgets to update.
    if (!city_) return;
    // A city the places do not list (after a failed load) shows no selection.
    city_->setCurrentIndex(city_->findData(value_->city));
    const bool other = value_->city == QLatin1String(otherCityKey);
    otherCityBox_->setVisible(other);
    // A city with listed sub cities gets the list, and any other city a free text field.
    const bool list = places_->hasSubcities(value_->city);
    subcityListBox_->setVisible(list);
    subcityTextBox_->setVisible(!list);
    markFieldWarm(otherCity_, value_->otherCity.isEmpty());
    // One of area, landmark or pin is enough, so the two fields are marked and cleared together:
    // typing "Piassa" as the area clears the landmark's mark too. Spaces alone count as empty.
    const bool placeMissing = value_->area.trimmed().isEmpty() &&
                              value_->landmark.trimmed().isEmpty() && !value_->hasPin();
    markFieldWarm(area_, placeMissing);
    markFieldWarm(landmark_, placeMissing);
    // The locate button and the pin row exclude each other.
    locate_->setVisible(!value_->hasPin());
    locate_->setLocating(locating_);
    pinRow_->setVisible(value_->hasPin());
    if (value_->hasPin()) pinLine_->setText(pinAddedLine(value_->accuracy));
}

QCoro::Task<> SignupLocationField::locateForSignup() {
    // locateInto gets the address of locating_, the flag that render() passes to the button, and
    // render() itself as the callback.
    return locateInto(this, value_, &locating_, [this] { render(); });
}

}  // namespace zamo
