#pragma once

// What the Properties dialog asks of the program above the dialogs: the
// user-interface language and what follows a commit. The program fills
// them in while it starts (the dialogs never include the shell); an empty
// function does nothing, and without a language list the User Interface
// page offers none. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"

#include <functional>
#include <vector>

namespace ov {

class CView;

struct SPropertiesDialogServices {
    // The offered languages' display names, in order ("English", "Deutsch").
    std::function<std::vector<CString>()> languageNames;
    // The stored language's display name; empty when none is stored.
    std::function<CString()> languageName;
    // Stores the language of the display name (any other text: none).
    std::function<void(const CString& name)> setLanguageByName;
    // After a commit: brings the document of the main window's active view
    // up to date with the settings (bars renumbered, locks, timing, the
    // playback styles, the layout, the views).
    std::function<void(CView& activeView)> refreshDocument;
    // After a commit: the integration marker follows its option.
    std::function<void()> refreshIntegrationMarker;
};

// Replaces the services; GetPropertiesDialogServices answers them.
void SetPropertiesDialogServices(SPropertiesDialogServices services);
const SPropertiesDialogServices& GetPropertiesDialogServices();

} // namespace ov
