#pragma once

#include <QCoroTask>
#include <QImage>
#include <QString>

namespace zamo {

// A stored QR picture from its web address, fetched without the sign-in token; null when the
// address is no web address, the fetch fails or the bytes are no picture.
QCoro::Task<QImage> fetchQrPicture(QString address);

}  // namespace zamo
