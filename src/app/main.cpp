#include <QApplication>
#include <QCoroTask>
#include <QLabel>
#include <QMainWindow>

#include "core/startup/start_app.h"

namespace {

QCoro::Task<> start(QMainWindow* window) {
    co_await zamo::prepareApp();
    window->show();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MyZamo"));
    QApplication::setOrganizationName(QStringLiteral("MyZamo"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("My Zamo"));
    window.resize(1100, 720);
    auto* brand = new QLabel(QStringLiteral("My Zamo"));
    brand->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(brand);
    start(&window);
    return app.exec();
}
