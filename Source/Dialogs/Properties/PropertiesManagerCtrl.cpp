/*
 * Supplies the runtime class information that CPropertiesManagerCtrl declares, with CStatic as its
 * base.
 */
#include "Dialogs/Properties/PropertiesManagerCtrl.h"

namespace ov {

IMPLEMENT_DYNAMIC(CPropertiesManagerCtrl, CStatic)

} // namespace ov
