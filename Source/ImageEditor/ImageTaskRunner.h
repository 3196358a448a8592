#pragma once

// How the page images run their long tasks (the PDF conversion): a task
// runs on a worker thread while the GUI thread waits, reporting to an
// IProgress and stopping when it is cancelled. The application installs the
// runner that shows its progress dialog; without one, the task runs on a
// worker thread under a local event loop with a progress that shows nothing
// and is never cancelled. GUI thread only.

#include "Score/Progress.h"

#include <functional>

namespace ov {

class CString;

using ImageTask = std::function<bool(IProgress&)>;
using ImageTaskRunner = std::function<ETaskResult(const CString& message, const ImageTask& task)>;

// Replaces the runner; an empty one puts the built-in one back.
void SetImageTaskRunner(ImageTaskRunner runner);
// Runs the task with the installed runner.
ETaskResult RunImageTask(const CString& message, const ImageTask& task);

} // namespace ov
