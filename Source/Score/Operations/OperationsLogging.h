#pragma once

// The logging category of the editing operations ("ov.score.operations").

#include <QLoggingCategory>

namespace ov {

class COperation;

Q_DECLARE_LOGGING_CATEGORY(lcOperations)

// Logs at error level that an atom of the transaction failed while the
// step ("Undo", "Redo", "Cancel") applied it: model and history may differ.
void LogFailedStep(const char* step, const COperation& transaction);

} // namespace ov
