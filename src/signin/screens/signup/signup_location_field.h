#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/settings/shop_location.h"
#include "signin/signup/signup_location.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zamo {

class BusySpinner;
class LocateButton;

// The sign-up form's place block: city and sub city side by side, area, landmark and an
// optional pin, editing the wizard's value in place. Missing answers are marked by a warm fill;
// the wizard's check gives the messages.
class SignupLocationField : public QWidget {
    Q_OBJECT
public:
    // `value` outlives the field (the wizard owns it). With a server address, the places come
    // from there (a new owner); without, from the session's server.
    SignupLocationField(SignupLocationValue* value, std::optional<QString> serverAddress,
                        QWidget* parent = nullptr);

    QCoro::Task<> loadPlaces();
    QCoro::Task<> locateForSignup();
    bool placesLoaded() const { return places_.has_value(); }

private:
    void build();
    void fillSubcities();
    void render();

    SignupLocationValue* value_;
    std::optional<QString> serverAddress_;
    std::optional<Places> places_;
    bool locating_ = false;

    BusySpinner* spinner_ = nullptr;
    QWidget* body_ = nullptr;
    QComboBox* city_ = nullptr;
    QWidget* subcityListBox_ = nullptr;
    QComboBox* subcityList_ = nullptr;
    QWidget* subcityTextBox_ = nullptr;
    QLineEdit* subcityText_ = nullptr;
    QWidget* otherCityBox_ = nullptr;
    QLineEdit* otherCity_ = nullptr;
    QLineEdit* area_ = nullptr;
    QLineEdit* landmark_ = nullptr;
    LocateButton* locate_ = nullptr;
    QWidget* pinRow_ = nullptr;
    QLabel* pinLine_ = nullptr;
};

}  // namespace zamo
