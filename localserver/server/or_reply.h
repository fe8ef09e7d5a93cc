#pragma once

#include <utility>
#include <variant>

#include "http/http_response.h"

namespace zamo::local {

// A value a handler needs, or the reply that explains why it cannot have it:
//     auto who = server.requireOwner(request);
//     if (!who) return who.reply();
//     ... who->shopId ...
template <class T>
class OrReply {
public:
    OrReply(T value) : value_(std::move(value)) {}
    OrReply(http::HttpResponse reply) : value_(std::move(reply)) {}

    explicit operator bool() const { return std::holds_alternative<T>(value_); }
    const T& operator*() const { return std::get<T>(value_); }
    const T* operator->() const { return &std::get<T>(value_); }
    const http::HttpResponse& reply() const { return std::get<http::HttpResponse>(value_); }

private:
    std::variant<T, http::HttpResponse> value_;
};

}  // namespace zamo::local
