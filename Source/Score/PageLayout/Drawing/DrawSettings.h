#pragma once

// CDrawSettings: the one way the score drawing and the score model read
// options (the score colours, page units and paper, view mode, template
// rows and dynamics velocities of the application, the text-font groups of
// the document). Each read names the value used when the option is not
// there: no settings owner, no option set, or no item of that id and type
// (the options are defined by the shell's schemas, which a font set of the
// MIDI views or a test may not have). Any thread once the sets are defined,
// as the owner's getters.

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
