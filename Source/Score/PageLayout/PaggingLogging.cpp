/*
 * Defines the category object behind lcPagging once, for every user to link.
 */
#include "Score/PageLayout/PaggingLogging.h"

namespace ov {

Q_LOGGING_CATEGORY(lcPagging, "ov.pagging")

} // namespace ov
