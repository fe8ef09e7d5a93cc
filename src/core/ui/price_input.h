#pragma once

class QLineEdit;

namespace zamo {

// A field for an amount of birr refuses anything but digits, the thousands comma
// and at most two decimals as they are typed: a letter never gets in.
void acceptBirrOnly(QLineEdit* field);

}  // namespace zamo
