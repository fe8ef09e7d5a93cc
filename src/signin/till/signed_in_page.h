#pragma once

#include <QCoroTask>
#include <QWidget>

class QPushButton;

namespace zamo {

// Who is signed in on this till, with "Log out": what a signed-in till shows while this
// build has no home shell to open.
class SignedInPage : public QWidget {
    Q_OBJECT
public:
    explicit SignedInPage(QWidget* parent = nullptr);
    QCoro::Task<> logOutHere();

private:
    QPushButton* logOut_;
};

}  // namespace zamo
