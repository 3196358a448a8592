/*
 * Writes one critical log line with the step, the transaction's text and its name id; an unnamed
 * transaction shows empty quotes and name 0.
 */
#include "Score/Operations/OperationsLogging.h"

#include "Score/ModelOperations/Operation.h"

namespace ov {

Q_LOGGING_CATEGORY(lcOperations, "ov.score.operations")

void LogFailedStep(const char* step, const COperation& transaction)
{
    qCCritical(lcOperations).nospace().noquote()
        << step << " of \"" << transaction.LoadNameText().ToQString() << "\" (name " << transaction.GetNameId()
        << "): an atom failed to apply";
}

} // namespace ov
