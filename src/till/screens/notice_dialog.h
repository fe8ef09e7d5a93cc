#pragma once

#include <QDialog>
#include <QString>

namespace zamo {

// A title, a text and one "OK", which accepts. Its parts are named after `name`: nameDialog,
// nameTitle, nameBody and nameOk.
class NoticeDialog : public QDialog {
    Q_OBJECT
public:
    NoticeDialog(const QString& name, const QString& title, const QString& body,
                 QWidget* parent = nullptr);
};

}  // namespace zamo
