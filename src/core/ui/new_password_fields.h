#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QLineEdit;

namespace zamo {

// A new password typed twice, hidden, over the password rule's hint. The screen around it
// asks problem() before it sends the password anywhere.
class NewPasswordFields : public QWidget {
    Q_OBJECT
public:
    // The fields are named `name` and `name` + "Again", the hint `name` + "Hint".
    explicit NewPasswordFields(const QString& name, QWidget* parent = nullptr);

    QString password() const;
    // What is wrong with the pair: the rule first, then the repeat; none when it may be sent.
    std::optional<QString> problem() const;

private:
    QLineEdit* password_;
    QLineEdit* again_;
};

}  // namespace zamo
