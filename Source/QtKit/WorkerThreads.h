#pragma once

// The kit's word on worker threads: how many the machine runs well at once
// (the recognition takes that many workers) and the start of one.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CMacThread;

// The number of threads the machine runs at once; at least 1.
int IdealThreadCount();

// Starts the thread object's body on a new thread; its Start's result.
BOOL StartWorkerThread(CMacThread& thread);

} // namespace ov
