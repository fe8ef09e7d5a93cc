/*
 * Records each requested type and answers at once with `answer`.
 */
#include "core/platform/file_picker.h"

namespace zamo {

QCoro::Task<std::optional<PickedFile>> FakeFilePicker::pickFile(QWidget*, FileTypeGroup type) {
    asked << type;
    co_return answer;
}

}  // namespace zamo
