#pragma once

// Runs one task under the program's progress dialog (a CProgressInterface
// with the message) and tells how it ended. GUI thread; the task runs on
// the progress worker thread.

#include "Score/Progress.h"

#include <functional>

namespace ov {

class CString;

ETaskResult RunTaskWithProgress(const CString& message, const std::function<bool(IProgress&)>& task);

} // namespace ov
