#include "UI/EmfFrm.h"

namespace ov {

IMPLEMENT_DYNCREATE(CEMFFrame, CChildFrame)

} // namespace ov
