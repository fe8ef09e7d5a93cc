#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

// Every server call of the staff app passes staffAppCall: a refused session (401) ends the
// staff session once, however many calls are refused together; any other failure shows one
// message while the app is shown; the caller acts only on a reply.
namespace zamo {

// What the staff app's shell offers its tabs and their calls: whether it is still shown, a
// 4-second message bar, and the welcome page in place of every screen.
class StaffAppHost : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool isShown() const = 0;
    virtual void showMessage(const QString& text) = 0;
    virtual void openWelcome() = 0;

    // Set by the first end of the session, before its sign-out is awaited, so that the calls
    // refused with it neither navigate nor speak.
    bool ending() const { return ending_; }
    bool beginEnding() {
        if (ending_) return false;
        ending_ = true;
        return true;
    }

private:
    bool ending_ = false;
};

struct StaffRequest {
    QByteArray method = "GET";  // GET, POST or DELETE
    QString path;
    QJsonObject body = {};
    QByteArray idempotencyKey = {};  // a POST that creates a record sends one
};

// The reply (an empty body gives a null value), or none after a failure the host dealt with.
// Failures that are not the server's (a reply that cannot be read) pass to the caller.
QCoro::Task<std::optional<QJsonValue>> staffAppCall(StaffRequest request,
                                                    QPointer<StaffAppHost> host);

// staffLogout, then, only for the first end while the host is shown, the message (if any) and
// the welcome page.
QCoro::Task<> endStaffSession(QPointer<StaffAppHost> host, std::optional<QString> message);

}  // namespace zamo
