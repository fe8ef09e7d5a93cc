#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

namespace zamo {

// "Link name": the link's name after its fixed "/b/", with Cancel and Save. The page sends
// what was typed; the server decides whether it may be the name.
class LinkNameDialog : public QDialog {
    Q_OBJECT
public:
    explicit LinkNameDialog(const QString& slug, QWidget* parent = nullptr);
    QString typed() const;

private:
    QLineEdit* field_;
};

}  // namespace zamo
