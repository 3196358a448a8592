#include "Orvella4.h"

#include "ApplicationProperties.h"
#include "QtKit/DarkTheme.h"
#include "QtKit/GlobalEventFilter.h"
#include "QtKit/LightTheme.h"
#include "Resources/NotationFont.h"
#include "Resources/TextFontSubstitutes.h"
#include "UI/ActionRegistry.h"
#include "UI/MainFrame.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>

namespace ov {

namespace {

// The main window's menu bar and title resource.
constexpr UINT kMainFrameResource = 128;
// An overlapped window whose caption carries the document title.
constexpr DWORD kMainFrameStyle = 0xCF8000;
// Files in the recent-file list.
constexpr UINT kRecentFiles = 4;

} // namespace

COrvella4App::COrvella4App(LPCSTR lpszAppName, int& argc, char** argv)
    : CWinApp(lpszAppName, argc, argv), m_pGlobalEventFilter(std::make_unique<GlobalEventFilter>())
{
    if (UsesDarkAppearance())
        m_pTheme = std::make_unique<CDarkTheme>();
    else
        m_pTheme = std::make_unique<CLightTheme>();
    GetThemeOwner() = this;
    QPalette palette = QGuiApplication::palette();
    m_pTheme->FillPalette(palette);
    QApplication::setPalette(palette);
    installEventFilter(m_pGlobalEventFilter.get());
}

COrvella4App::~COrvella4App()
{
    if (GetThemeOwner() == this)
        GetThemeOwner() = nullptr;
    if (GetAppPropertiesOwner() == this)
        GetAppPropertiesOwner() = nullptr;
}

BOOL COrvella4App::InitInstance()
{
    CWinApp::InitInstance();
    RegisterTextFontSubstitutes();
    LoadStdProfileSettings(kRecentFiles);
    GetAppPropertiesOwner() = this;
    RegisterApplicationOptions(*this);
    RegisterApplicationPropertiesExtra(*this);
    // Without the notation font the program still runs; the font's absence
    // is logged.
    RegisterNotationFont();

    // Once loaded, the frame deletes itself when it is destroyed.
    auto* pMainFrame = new CMainFrame;
    QApplication::processEvents();
    if (!pMainFrame->LoadFrame(kMainFrameResource, kMainFrameStyle, nullptr, nullptr)) {
        delete pMainFrame;
        return FALSE;
    }
    m_pMainWnd = pMainFrame;
    pMainFrame->ShowWithSavedPlacement();
    QApplication::processEvents();
    UpdateAllActions(GetActionRegistry());
    return TRUE;
}

bool COrvella4App::UsesDarkAppearance()
{
    return false;
}

int COrvella4App::ExitInstance()
{
    removeEventFilter(m_pGlobalEventFilter.get());
    return CWinApp::ExitInstance();
}

} // namespace ov
