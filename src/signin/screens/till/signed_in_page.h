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

// After a login: the home shell in place of every page, or, while no home shell exists in
// this build, the page that shows who is signed in.
void openSignedInHome(QWidget* from);

}  // namespace zamo
