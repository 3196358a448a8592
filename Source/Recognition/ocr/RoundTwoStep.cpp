#include "Recognition/ocr/RoundTwoStep.h"

#include <cmath>
#include <limits>

namespace ov {

int RoundTwoStep(double x)
{
    if (std::isnan(x))
        return 0;
    // Each step looks at the last whole digit and carries ten into the next
    // one when it is above 5; the remainder of a negative value is never
    // above 5, so negatives only truncate.
    double y = 100.0 * x;
    if (std::fmod(std::trunc(y), 10.0) > 5.0)
        y += 10.0;
    double z = y / 10.0;
    if (std::fmod(std::trunc(z), 10.0) > 5.0)
        z += 10.0;
    const double result = std::trunc(z / 10.0);
    if (result >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (result <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(result);
}

} // namespace ov
