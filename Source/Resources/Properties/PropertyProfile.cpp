/*
 * Reads and writes single settings in the application object's profile, all under one section and
 * with the id turned into the entry name. The reads and writes look up the application object
 * afresh each time and cope with there being none.
 */
#include "Resources/Properties/PropertyProfile.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Threads/WinApp.h"

namespace ov {

CString PropertyProfileEntry(UINT id)
{
    CString entry;
    entry.Format("%x", id);
    return entry;
}

UINT GetPropertyProfileInt(UINT id, int defaultValue)
{
    CWinApp* app = AfxGetApp();
    // A negative default comes back in unsigned form: -1 is returned as 4294967295, and a signed
    // caller casts it back.
    if (app == nullptr)
        return static_cast<UINT>(defaultValue);
    return app->GetProfileInt(kSettingsSection, PropertyProfileEntry(id), defaultValue);
}

void WritePropertyProfileInt(UINT id, int value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(kSettingsSection, PropertyProfileEntry(id), value);
}

CString GetPropertyProfileString(UINT id, const CString& defaultText)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return defaultText;
    return app->GetProfileString(kSettingsSection, PropertyProfileEntry(id), defaultText);
}

void WritePropertyProfileString(UINT id, const CString& text)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kSettingsSection, PropertyProfileEntry(id), text);
}

bool GetPropertyProfileBinary(UINT id, std::vector<BYTE>& bytes)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return false;
    BYTE* data = nullptr;
    UINT size = 0;
    if (!app->GetProfileBinary(kSettingsSection, PropertyProfileEntry(id), &data, &size))
        return false;
    bytes.assign(data, data + size);
    // GetProfileBinary hands over a new[] buffer that the caller must free, so the bytes are
    // copied out first.
    delete[] data;
    return true;
}

void WritePropertyProfileBinary(UINT id, const BYTE* data, UINT size)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    // A null text is how a profile entry is removed.
    if (size == 0)
        app->WriteProfileString(kSettingsSection, PropertyProfileEntry(id), nullptr);
    else
        app->WriteProfileBinary(kSettingsSection, PropertyProfileEntry(id), data, size);
}

} // namespace ov
