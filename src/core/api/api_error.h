#pragma once

#include <QString>
#include <stdexcept>

namespace zamo {

// The failure of a server call: the server's message (or ours) and the HTTP
// status; status 0 means the server could not be reached.
class ApiError : public std::exception {
public:
    ApiError(QString message, int status)
        : message(std::move(message)), status(status), what_(this->message.toStdString()) {}
    const char* what() const noexcept override { return what_.c_str(); }

    QString message;
    int status = 0;

private:
    std::string what_;
};

// A reply body that is not valid UTF-8 JSON: a fault of the server, kept apart
// from ApiError so that it is never taken for a refusal or an outage.
class DecodeError : public std::runtime_error {
public:
    explicit DecodeError(const std::string& why) : std::runtime_error(why) {}
};

// A download that got no answer (time-out, network failure). Downloads do not
// go through the request runner, so this is not an ApiError.
class TransportError : public std::runtime_error {
public:
    explicit TransportError(const std::string& why) : std::runtime_error(why) {}
};

// What to show a person for a failed call: the server's message for an
// ApiError, a plain sentence for a reply that could not be read or any other fault.
QString failureText(const std::exception& e);

}  // namespace zamo
