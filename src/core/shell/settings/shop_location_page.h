#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <optional>

#include "core/settings/shop_location.h"
#include "core/shell/home/section_page.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zamo {

class IconView;
class LocateButton;

// "Shop location": city and sub city from the server's places, the typed details and a GPS pin.
// It saves nothing: "Save" hands the record to whoever opened it (`saved`) and closes the page.
class ShopLocationPage : public SectionPage {
    Q_OBJECT
public:
    explicit ShopLocationPage(std::optional<QJsonObject> location = std::nullopt,
                              QWidget* parent = nullptr);

    const ShopLocationForm& form() const { return form_; }
    QCoro::Task<> loadShopLocationPlaces();
    QCoro::Task<> useDeviceLocation();
    void saveShopLocation();
    void openLocationOnMap();

Q_SIGNALS:
    void saved(const QJsonObject& location);

private:
    void initShopLocationPage(const std::optional<QJsonObject>& location);
    void buildForm();
    void fillCities();
    void fillSubcities();
    void render();

    ShopLocationForm form_;
    bool locating_ = false;

    QWidget* spinner_ = nullptr;
    QWidget* body_ = nullptr;
    IconView* pinIcon_ = nullptr;
    IconView* pinDone_ = nullptr;
    QLabel* pinLine_ = nullptr;
    LocateButton* locate_ = nullptr;
    QPushButton* map_ = nullptr;
    QComboBox* city_ = nullptr;
    QWidget* otherCityBox_ = nullptr;
    QLineEdit* otherCity_ = nullptr;
    QWidget* subcityListBox_ = nullptr;
    QComboBox* subcityList_ = nullptr;
    QWidget* subcityTextBox_ = nullptr;
    QLineEdit* subcityText_ = nullptr;
};

// The city drop-down of the places (by name in the interface language) and "Other city"; the
// sub city drop-down of a city's list, showing the chosen key only when the list has it.
void fillCityBox(QComboBox* box, const Places& places);
void fillSubcityBox(QComboBox* box, const Places& places, const QString& city,
                    const std::optional<QString>& chosen);

// Pushes the page on `context`'s navigator starting from `location` (none: a new one);
// completes with the saved record, or none when the person went back.
QCoro::Task<std::optional<QJsonObject>> openShopLocation(QWidget* context,
                                                         std::optional<QJsonObject> location);

}  // namespace zamo
