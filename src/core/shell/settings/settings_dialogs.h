#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QString>

#include "core/shell/settings/business_settings.h"

class QLineEdit;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace zamo {

class ThemeLabel;

// The dialogs of the settings page. Each has "Cancel" (settingsCancel) and its filled button
// (settingsSave); closing it otherwise counts as Cancel.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    SettingsDialog(const QString& objectName, const QString& title, const QString& saveText,
                   QWidget* parent);

protected:
    QVBoxLayout* body() const { return body_; }
    QPushButton* saveButton() const { return save_; }

private:
    QVBoxLayout* body_;
    QPushButton* save_;
};

// One text of the shop (its name or phone), prefilled.
class ShopTextDialog : public SettingsDialog {
    Q_OBJECT
public:
    ShopTextDialog(const QString& label, const QString& value, bool phone, QWidget* parent);
    QString text() const;

private:
    QLineEdit* field_;
};

// The shop's share of tips on a slider from 0 to 50 in steps of 5.
class TipShareDialog : public SettingsDialog {
    Q_OBJECT
public:
    TipShareDialog(TipShare share, QWidget* parent);
    const TipShare& share() const { return share_; }
    QSlider* slider() const { return slider_; }

private:
    void render();
    TipShare share_;
    QSlider* slider_;
    ThemeLabel* value_;
    ThemeLabel* staff_;
};

// The business types of the picker; a tap closes it with the type's key.
class BusinessTypeSheet : public QDialog {
    Q_OBJECT
public:
    BusinessTypeSheet(const QString& current, QWidget* parent);
    QString chosen() const { return chosen_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString chosen_;
};

// The current password and a new one under the rule's hint.
class ChangePasswordDialog : public SettingsDialog {
    Q_OBJECT
public:
    explicit ChangePasswordDialog(QWidget* parent);
    QString currentPassword() const;
    QString newPassword() const;

private:
    QLineEdit* current_;
    QLineEdit* fresh_;
};

// "Delete {name}?" with the owner's password; "Delete forever" on danger red.
class DeleteBusinessDialog : public SettingsDialog {
    Q_OBJECT
public:
    DeleteBusinessDialog(const QString& name, QWidget* parent);
    QString password() const;

private:
    QLineEdit* password_;
};

}  // namespace zamo
