#include "UI/EmfFrm.h"

namespace ov {

IMPLEMENT_DYNCREATE(CEMFFrame, CMDIChildWnd)

} // namespace ov
