#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

namespace zamo {

// Pushes `content` under a title bar on the navigator of `context` and completes when that
// page has closed; without a navigator the content is dropped at once.
QCoro::Task<> pushTitledPage(QWidget* context, QString title, QWidget* content);
// Closes the navigator page that holds `widget`.
void closePageOf(QWidget* widget);

}  // namespace zamo
