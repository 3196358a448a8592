#pragma once

// CTuplet: a tuplet bracket or number found by the arc pass. The arc
// locator's tuplet array owns these records and deletes them through this
// base; the tuplet search gives the record its fields and operations.

#include "Mac/MacMFC/Object.h"

namespace ov {

class CTuplet : public CObject {
public:
    CTuplet() = default;
    ~CTuplet() override;
};

} // namespace ov
