#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "staff/team/staff_draft.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zamo {

class CheckToggle;
class IconButton;
class SegmentedControl;
class SettingRow;
class ThemeLabel;

// Adds a member of staff or edits one: name, phone, role (only while adding), commission for
// the worker role, a PIN, whether they still work here and use the staff's own app, and the
// photo; for an existing person also the papers (the owner's alone) and the feedback.
class StaffEditorPage : public QWidget {
    Q_OBJECT
public:
    explicit StaffEditorPage(std::optional<Employee> person, QWidget* parent = nullptr);

    const StaffDraft& draft() const { return draft_; }
    bool isSaving() const { return saving_; }
    QByteArray pickedPhoto() const { return picked_; }
    QByteArray idempotencyKey() const { return key_; }
    // "Add staff" or "Edit {name}".
    QString title() const;
    // The title bar's delete button, for an existing person.
    QList<QWidget*> barActions() const;

    QCoro::Task<> saveEmployee();
    QCoro::Task<> pickEmployeePhoto();
    QCoro::Task<> deleteEmployee();

Q_SIGNALS:
    // Saved or deleted: the opener gets true.
    void done();

private:
    void render();
    void readFields();

    StaffDraft draft_;
    QByteArray picked_;
    QByteArray key_;
    bool saving_ = false;

    QAbstractButton* photo_;
    QLineEdit* name_;
    QLineEdit* phone_;
    SegmentedControl* role_ = nullptr;
    QWidget* commissionBox_;
    QLineEdit* commission_;
    QLineEdit* pin_;
    CheckToggle* worksHere_ = nullptr;
    CheckToggle* staffApp_ = nullptr;
    SettingRow* staffAppRow_ = nullptr;
    QPushButton* save_;
    IconButton* delete_ = nullptr;
};

// "PIN for {name}" with the PIN in large type and "Written down"; completes when it closes.
QCoro::Task<> newPinDialog(QWidget* context, QString name, QString pin);

// Pushes the editor for the person (none: a new person) as a page; true after a save or delete.
QCoro::Task<bool> openStaffEditor(QWidget* context, std::optional<Employee> person);

}  // namespace zamo
