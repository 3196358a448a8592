#pragma once

// CSyncObject: the base of the framework's synchronisation objects, built on
// the standard mutex and condition variable rather than kernel objects.

#include "Mac/MacMFC/Object.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CSyncObject : public CObject {
    DECLARE_DYNAMIC(CSyncObject)
public:
    // The name is ignored: no object is shared between processes.
    explicit CSyncObject(LPCSTR pstrName = nullptr);
    ~CSyncObject() override;

    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;

    // Waits until the object is taken; FALSE here.
    virtual BOOL Lock(DWORD dwTimeout = INFINITE);
    // Gives back lCount holds; *lpPrevCount, when given, receives the count
    // before the call. TRUE here.
    virtual BOOL Unlock(LONG lCount, LPLONG lpPrevCount = nullptr);
    virtual BOOL Unlock() = 0;

    // No kernel object stands behind these objects: always null.
    HANDLE m_hObject = nullptr;
};

} // namespace ov
