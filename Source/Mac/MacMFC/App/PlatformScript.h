#pragma once

// CPlatformScript: a script text handed to the platform's script runner (the
// application's MIDI set-up command opens the system's set-up this way).
// This platform has no script runner: constructing the object, running it
// and destroying it each print the not-implemented warning; running tells
// the user once with the "Not implemented yet. " box and fails. GUI thread
// only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CPlatformScript {
public:
    explicit CPlatformScript(const char* text);
    ~CPlatformScript();
    CPlatformScript(const CPlatformScript&) = delete;
    CPlatformScript& operator=(const CPlatformScript&) = delete;

    // FALSE: the script cannot run here.
    BOOL Run();
    const CString& GetText() const { return m_text; }

private:
    CString m_text;
};

} // namespace ov
