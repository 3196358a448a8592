#include "Recognition/locators/Ending.h"
#include "Recognition/locators/Tuplet.h"

namespace ov {

CEnding::~CEnding() = default;

CTuplet::~CTuplet() = default;

} // namespace ov
