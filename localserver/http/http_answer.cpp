/*
 * Lets a handler's response be used the same way whether it exists already or arrives later
 * through a state shared by copies. Whichever of resolve and onResolved comes first leaves its
 * half in that state; the second one joins the two and calls the waiter.
 */
#include "http/http_answer.h"

#include <utility>

namespace zamo::http {

PendingResponse::PendingResponse() : state_(std::make_shared<State>()) {}

void PendingResponse::resolve(HttpResponse response) const {
    if (state_->resolved) return;
    state_->resolved = true;
    if (state_->done) {
        // Taken out of the state before it runs, so what the callback captured is not held on by
        // the remaining copies.
        const auto done = std::exchange(state_->done, nullptr);
        done(std::move(response));
    } else {
        state_->response = std::move(response);
    }
}

void PendingResponse::onResolved(std::function<void(HttpResponse)> done) const {
    if (state_->response) {
        done(*std::exchange(state_->response, std::nullopt));
    } else if (!state_->resolved) {
        state_->done = std::move(done);
    }
}

const HttpResponse& HttpAnswer::response() const {
    static const HttpResponse notYet = [] {
        HttpResponse r;
        r.status = 500;
        return r;
    }();
    return now_ ? *now_ : notYet;
}

void HttpAnswer::then(std::function<void(HttpResponse)> done) && {
    if (now_) {
        done(std::move(*now_));
    } else if (later_) {
        later_->onResolved(std::move(done));
    }
}

HttpAnswer HttpAnswer::map(std::function<HttpResponse(HttpResponse)> step) && {
    if (now_) return step(std::move(*now_));
    PendingResponse next;
    if (later_) {
        // next is captured by copy, which shares its state with the one returned below, so
        // resolving it here reaches whoever waits there.
        later_->onResolved(
            [next, step = std::move(step)](HttpResponse r) { next.resolve(step(std::move(r))); });
    }
    return next;
}

}  // namespace zamo::http
