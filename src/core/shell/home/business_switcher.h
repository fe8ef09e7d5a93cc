#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <optional>

namespace zamo {

class OwnerHome;

// The owner's businesses: id, name, address, vertical and current.
QCoro::Task<QList<QJsonObject>> loadOwnerShops();
// Signs the owner into another of their businesses; the shell is then opened
// afresh for it.
QCoro::Task<> switchBusiness(qint64 shopId);

// "My businesses": one row per business and a row to add one. Closes with the
// chosen business, with addChoice for the add row, or with nothing (the
// current business, or closed otherwise).
class BusinessSwitcherSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr qint64 addChoice = -1;
    BusinessSwitcherSheet(const QList<QJsonObject>& shops, bool canAdd, QWidget* parent = nullptr);
    std::optional<qint64> choice() const { return choice_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void choose(std::optional<qint64> choice);
    std::optional<qint64> choice_;
};

// The whole flow from the shell's title: load, ask, then switch or add.
QCoro::Task<> openBusinessSwitcher(OwnerHome& home);

}  // namespace zamo
