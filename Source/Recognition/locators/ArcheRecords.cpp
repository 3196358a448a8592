#include "Recognition/locators/Ending.h"

namespace ov {

CEnding::~CEnding() = default;

} // namespace ov
