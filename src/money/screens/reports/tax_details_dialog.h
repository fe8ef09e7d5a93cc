#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QJsonObject>
#include <QString>
#include <optional>

class QCheckBox;
class QLineEdit;

namespace zamo {

// "Tax details": the shop's TIN and whether it is registered for VAT.
class TaxDetailsDialog : public QDialog {
    Q_OBJECT
public:
    TaxDetailsDialog(const QString& tin, bool vatRegistered, QWidget* parent = nullptr);
    // The body of PATCH /shop: the TIN as digits only ("" clears it), and the VAT switch.
    QJsonObject body() const;
    QLineEdit* tinField() const { return tin_; }
    QCheckBox* vatSwitch() const { return vat_; }

private:
    QLineEdit* tin_;
    QCheckBox* vat_;
};

// The dialog over `context`: the body to send after "Save", none otherwise.
QCoro::Task<std::optional<QJsonObject>> askTaxDetails(QWidget* context, QString tin,
                                                      bool vatRegistered);

}  // namespace zamo
