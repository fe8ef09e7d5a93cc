#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <functional>

class QLineEdit;
class QVBoxLayout;

namespace zamo {

// Approving or declining one ask, with an optional message to the person.
class TimeOffAnswerDialog : public QDialog {
    Q_OBJECT
public:
    TimeOffAnswerDialog(const QJsonObject& request, bool approve, QWidget* parent = nullptr);
    QLineEdit* messageField() const { return message_; }

private:
    QLineEdit* message_;
};

// The staff's asks for time off that wait for the owner, above the schedule; it takes no
// space while there are none. After an answer it loads again and runs onAnswered.
class TimeOffRequestsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TimeOffRequestsPanel(std::function<void()> onAnswered, QWidget* parent = nullptr);

    // Silent: a failure keeps the list it had.
    QCoro::Task<> loadTimeOffRequests();
    QCoro::Task<> answerTimeOffRequest(QJsonObject request, bool approve);
    const QList<QJsonObject>& requests() const { return requests_; }
    void showRequests(const QList<QJsonObject>& requests);

Q_SIGNALS:
    void loaded();

private:
    void render();

    std::function<void()> onAnswered_;
    QList<QJsonObject> requests_;
    QVBoxLayout* column_ = nullptr;
    QWidget* card_ = nullptr;
};

}  // namespace zamo
