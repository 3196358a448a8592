#include "Recognition/locators/arcs/Ending.h"

namespace ov {

CEnding::~CEnding() = default;

} // namespace ov
