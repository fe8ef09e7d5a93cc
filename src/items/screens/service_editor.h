#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <optional>

#include "items/service_body.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zamo {

// What the services tab (and later the staff hub) gives the service dialog and the ready
// list: its list for the group suggestions, its reload and the shell's.
class ServicesHost {
public:
    virtual QWidget* hostWidget() = 0;
    virtual const QList<QJsonObject>& serviceList() const = 0;
    virtual QCoro::Task<> loadTeamSetup() = 0;
    // The shell's shop data (the till's grid), not awaited.
    virtual void reloadHome() = 0;

protected:
    ~ServicesHost() = default;
};

// "New service" or "Edit service". Save checks the name and price and sends the write while
// the dialog stays open, so a refusal or a failure shows in it and keeps what was typed; it
// closes accepted once the server took it. "Delete" closes it without an answer and asks for
// the deletion.
class ServiceDialog : public QDialog {
    Q_OBJECT
public:
    ServiceDialog(const std::optional<QJsonObject>& service, const QStringList& groups,
                  QWidget* parent = nullptr);
    bool deleteAsked() const { return deleteAsked_; }
    ServiceDraft draft() const;

private:
    QCoro::Task<> save();
    void setBusy(bool busy);

    ServiceDraft start_;
    QList<int> minuteChoices_;
    QLineEdit* name_;
    QLineEdit* price_;
    QComboBox* minutes_;
    QLineEdit* group_;
    QCheckBox* offered_ = nullptr;
    QLabel* error_;
    QPushButton* save_;
    bool deleteAsked_ = false;
    bool minutesPicked_ = false;
};

// Opens the dialog for a service (none: a new one) and reloads the host and the shell after
// a save or a deletion.
QCoro::Task<> editService(ServicesHost& host, std::optional<QJsonObject> service);
// Asks "Delete this item?" and deletes the item under /services; true when it is gone.
QCoro::Task<bool> deleteService(QWidget* screen, QJsonObject record);
// The ready list as a page; when it added something, the host and the shell reload.
QCoro::Task<> openReadyListFromHub(ServicesHost& host);

}  // namespace zamo
