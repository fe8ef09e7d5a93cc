#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace zamo::test {

// The build's default server address pointed at a test's server for as long as it lives: the
// seller sign-up and the site's pages always go there.
class DefaultServer {
public:
    explicit DefaultServer(const QString& address) : saved_(qgetenv("ZAMO_SERVER")) {
        qputenv("ZAMO_SERVER", address.toUtf8());
    }
    ~DefaultServer() { qputenv("ZAMO_SERVER", saved_); }
    DefaultServer(const DefaultServer&) = delete;
    DefaultServer& operator=(const DefaultServer&) = delete;

private:
    QByteArray saved_;
};

}  // namespace zamo::test
