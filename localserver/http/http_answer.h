#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "http/http_response.h"

namespace zamo::http {

// A response that a handler cannot give at once, because work on another thread (a key
// derivation) must finish first. It lives on the thread that serves requests: the work's
// continuation resolves it there, and whoever waits for it is called there. Copies share
// one response.
class PendingResponse {
public:
    PendingResponse();

    // Hands the response to whoever waits; only the first call counts.
    void resolve(HttpResponse response) const;
    // done runs once with the response: at once when it has come, otherwise when it comes.
    // One waiter: the response goes to the first. A response that never comes (its work
    // was given up) never calls it.
    void onResolved(std::function<void(HttpResponse)> done) const;

private:
    struct State {
        bool resolved = false;
        std::optional<HttpResponse> response;  // until someone waits for it
        std::function<void(HttpResponse)> done;
    };
    std::shared_ptr<State> state_;
};

// What a handler answers: the response itself (most handlers, converted implicitly), or a
// PendingResponse that comes later.
class HttpAnswer {
public:
    HttpAnswer(HttpResponse response) : now_(std::move(response)) {}
    HttpAnswer(PendingResponse later) : later_(std::move(later)) {}

    bool isReady() const { return now_.has_value(); }
    // The response of a ready answer; an empty 500 for one that is still to come.
    const HttpResponse& response() const;

    // done runs with the response: at once when it is ready, otherwise when it comes.
    void then(std::function<void(HttpResponse)> done) &&;
    // The answer with step applied to its response, now or when it comes.
    HttpAnswer map(std::function<HttpResponse(HttpResponse)> step) &&;

private:
    std::optional<HttpResponse> now_;
    std::optional<PendingResponse> later_;
};

}  // namespace zamo::http
