#pragma once

// CDrawSettings: the one way the score drawing reads its settings (the
// score colours of the application, the text-font groups of the document).
// Each read names the value the drawing uses when the setting is not there:
// no settings owner, no option set, or no item of that id and type (the
// settings are defined by the shell and the formatting dialogs, which a
// font set of the MIDI views or a test may not have). GUI thread.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class IPropertiesOwner;

class CDrawSettings {
public:
    explicit CDrawSettings(const IPropertiesOwner* owner) : m_pOwner(owner) {}

    DWORD Dword(UINT id, DWORD fallback) const;
    int Int(UINT id, int fallback) const;
    bool Bool(UINT id, bool fallback) const;
    CString String(UINT id, const char* fallback) const;

    const IPropertiesOwner* GetOwner() const { return m_pOwner; }

private:
    bool IsDefined(UINT id, DWORD typeCode) const;

    const IPropertiesOwner* m_pOwner;
};

} // namespace ov
