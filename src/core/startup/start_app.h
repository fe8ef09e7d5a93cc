#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>

namespace zamo {

class ApiSession;

// False until the window manager answered at start; full screen waits for it.
bool windowReady();
void setWindowReady(bool ready);

// The steps of start-up, each reading the shared settings store afresh.
QCoro::Task<> restoreSignIn(ApiSession& session);
QCoro::Task<> loadLanguage();

// Everything start-up does before the first screen is chosen, in order. The offline sales
// queue lives above this layer: main() hands over its count's loader (Screens'
// loadOfflineSalesCount), empty while no till is built in.
QCoro::Task<> prepareApp(std::function<void()> loadOfflineSalesCount = {});

}  // namespace zamo
