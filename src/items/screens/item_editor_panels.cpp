/*
 * Keeps one process-wide set of editor slots, created on first call.
 */
#include "items/screens/item_editor_panels.h"

namespace zamo {

ItemEditorPanels& itemEditorPanels() {
    static ItemEditorPanels panels;
    return panels;
}

}  // namespace zamo
