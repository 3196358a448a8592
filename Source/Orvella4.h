#pragma once

// COrvella4App: the program's one application object, a local object of
// main. It is the Qt application with the framework's application and
// thread parts, and the owner of the program settings (the slot that
// GetAppPropertiesOwner returns is filled with it at start-up). InitInstance
// brings the program up: recent files, settings, the notation font, the
// main window with its saved placement and the command states. It owns the
// one theme of the run, made in its constructor, and answers it as the
// theme's owner. GUI thread only.

#include "Mac/MacMFC/Threads/WinApp.h"
#include "QtKit/Theme.h"
#include "Resources/PropertiesOwner.h"

#include <memory>

namespace ov {

class CMainFrame;
class GlobalEventFilter;

class COrvella4App : public CWinApp, public IPropertiesOwner, public IThemeOwner {
public:
    // The application name names the profile store as well. Task events
    // posted to the application run from construction on. Makes the theme
    // and installs its palette as the application palette.
    COrvella4App(LPCSTR lpszAppName, int& argc, char** argv);
    ~COrvella4App() override;

    // FALSE when the main window cannot be made.
    BOOL InitInstance() override;
    // Stops running task events, then the framework's exit.
    int ExitInstance() override;

    // The theme of the run, from the end of the constructor on.
    CTheme* GetTheme() const override { return m_pTheme.get(); }

private:
    // Whether the desktop asks for a dark appearance; this program always
    // answers no, so the light theme is the one in use.
    static bool UsesDarkAppearance();

    std::unique_ptr<CTheme> m_pTheme;
    std::unique_ptr<GlobalEventFilter> m_pGlobalEventFilter;
};

} // namespace ov
