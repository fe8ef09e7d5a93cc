/*
 * Sends the staff app's requests and turns a refused session into one orderly end. The host is
 * held by QPointer because it may be destroyed during a wait, so it is checked again afterwards.
 */
#include "staff/app/staff_app_call.h"

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/idempotent_post.h"
#include "staff/app/staff_app_session.h"

namespace zamo {

namespace {

// Methods other than POST and DELETE are sent as GET.
QCoro::Task<QJsonValue> send(const StaffRequest& request) {
    ApiSession& session = api();
    if (request.method == "POST") {
        if (!request.idempotencyKey.isEmpty())
            co_return co_await postWithKey(request.path, request.body, request.idempotencyKey);
        co_return co_await session.apiPost(request.path, request.body);
    }
    if (request.method == "DELETE") co_return co_await session.apiDelete(request.path);
    co_return co_await session.apiGet(request.path);
}

}  // namespace

QCoro::Task<std::optional<QJsonValue>> staffAppCall(StaffRequest request,
                                                    QPointer<StaffAppHost> host) {
    std::optional<QString> endedWith;
    try {
        QJsonValue reply = co_await send(request);
        co_return reply;
    } catch (const ApiError& e) {
        if (e.status != 401) {
            if (host && host->isShown() && !host->ending()) host->showMessage(e.message);
            co_return std::nullopt;
        }
        // C++ allows no co_await inside a catch block, so the message is carried out and the
        // session ends below.
        endedWith = e.message;
    }
    co_await endStaffSession(host, endedWith);
    co_return std::nullopt;
}

QCoro::Task<> endStaffSession(QPointer<StaffAppHost> host, std::optional<QString> message) {
    // Decided before the first wait: of several ends at once only the first goes on.
    const bool first = host && host->isShown() && host->beginEnding();
    co_await staffLogout();
    if (!first || !host) co_return;
    if (message) host->showMessage(*message);
    host->openWelcome();
}

}  // namespace zamo
