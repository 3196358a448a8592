#include "Score/ScoreLogging.h"

namespace ov {

Q_LOGGING_CATEGORY(lcScore, "ov.score")

} // namespace ov
