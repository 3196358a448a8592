/*
 * Sets up and takes down the application object and walks its open documents. The constructor
 * enters the object and its clipboards in program-wide slots that other code reads, and the
 * destructor empties them again. The document methods go through the template list in order, where
 * a template's place in the list is its bit in a mask.
 */
#include "Orvella4.h"

#include "LanguageManager.h"
#include "MIDI/Edits/MidiClipboard.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "Mac/MacMFC/App/MacPreferences.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Frames/MDIChildWnd.h"
#include "Mac/MacMFC/Frames/MDIFrameWnd.h"
#include "QtKit/GlobalEventFilter.h"
#include "QtKit/Themes/LightTheme.h"
#include "Score/Operations/Clipboard/ScoreClipboard.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>

namespace ov {

namespace {

// Names both the profile section and the key inside it.
constexpr char kResetSection[] = "ResetToFactoryDefault";

} // namespace

COrvella4App::COrvella4App(LPCSTR lpszAppName, int& argc, char** argv)
    : CWinApp(lpszAppName, argc, argv),
      m_pTheme(std::make_unique<CLightTheme>()),
      m_pGlobalEventFilter(std::make_unique<GlobalEventFilter>()),
      m_pScoreClipboard(std::make_unique<CScoreClipboard>()),
      m_pMidiClipboard(std::make_unique<CMidiClipboard>()),
      m_pLanguageManager(std::make_unique<LanguageManager>(*this))
{
    // An icon made from the file reads every image in it, and Qt's TIFF
    // reader, asked for a second image of a one-image file, reads on from
    // the first image's directory as from a file's start and complains on
    // standard error: the one picture is read as such.
    setWindowIcon(QIcon(QPixmap(QStringLiteral(":/logo/OV64_Window_Logo.tif"))));
    GetThemeOwner() = this;
    GetAppScoreClipboard() = m_pScoreClipboard.get();
    GetAppMidiClipboard() = m_pMidiClipboard.get();
    // Starts from the current palette, so colours that the theme does not set keep their values.
    QPalette palette = QGuiApplication::palette();
    m_pTheme->FillPalette(palette);
    QApplication::setPalette(palette);
    installEventFilter(m_pGlobalEventFilter.get());
    // The callback holds this object, so the destructor has to clear it before anything else goes.
    CMidiPortSetup::SetScoreTimingUpdater([this] { UpdateAllScoreTiming(); });
}

COrvella4App::~COrvella4App()
{
    CMidiPortSetup::SetScoreTimingUpdater(nullptr);
    // Each slot is emptied only while it still points to this object or its clipboard, so an entry
    // made by someone else survives.
    if (GetThemeOwner() == this)
        GetThemeOwner() = nullptr;
    if (GetAppPropertiesOwner() == this)
        GetAppPropertiesOwner() = nullptr;
    if (GetAppScoreClipboard() == m_pScoreClipboard.get())
        GetAppScoreClipboard() = nullptr;
    if (GetAppMidiClipboard() == m_pMidiClipboard.get())
        GetAppMidiClipboard() = nullptr;
    // The score clipboard goes before the MIDI clipboard.
    m_pScoreClipboard.reset();
}

int COrvella4App::ExitInstance()
{
    removeEventFilter(m_pGlobalEventFilter.get());
    DeletePlayback();
    ReleaseScannerBackEnd();
    CloseSoftwareInstrumentSlots();
    return CWinApp::ExitInstance();
}

int COrvella4App::HandleResetToFactorySettings()
{
    // A missing flag reads as 0 and leaves the profile alone.
    if (GetProfileInt(kResetSection, kResetSection, 0) != 0)
        CMacPreferences(m_pszRegistryKey, m_pszProfileName).Clear();
    return 0;
}

CView* COrvella4App::GetActiveView() const
{
    // The cast also gives null for a null main window, so one test covers both cases.
    auto* pMainFrame = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd);
    if (pMainFrame == nullptr)
        return nullptr;
    CMDIChildWnd* pChild = pMainFrame->MDIGetActive();
    return pChild != nullptr ? pChild->GetActiveView() : nullptr;
}

int COrvella4App::CountDocuments(DWORD templateMask) const
{
    int count = 0;
    POSITION templatePosition = GetFirstDocTemplatePosition();
    // Mask 0x5 counts the documents of the first and third templates. The position moves on for
    // unselected templates too, which keeps bit and template in step. After 32 shifts the bit is 0
    // and the loop ends.
    for (DWORD bit = 1; templatePosition != nullptr && bit != 0; bit <<= 1) {
        CDocTemplate* pTemplate = GetNextDocTemplate(templatePosition);
        if ((templateMask & bit) == 0 || pTemplate == nullptr)
            continue;
        for (POSITION position = pTemplate->GetFirstDocPosition(); position != nullptr;) {
            if (pTemplate->GetNextDoc(position) != nullptr)
                ++count;
        }
    }
    return count;
}

CDocTemplate* COrvella4App::GetTemplate(DWORD templateBit) const
{
    if (templateBit == 0)
        return nullptr;
    // Keeps only the lowest set bit: 0xC & 0xFFFFFFF4 is 0x4, which selects the third template.
    const DWORD lowest = templateBit & (~templateBit + 1);
    POSITION position = GetFirstDocTemplatePosition();
    for (DWORD bit = 1; position != nullptr; bit <<= 1) {
        CDocTemplate* pTemplate = GetNextDocTemplate(position);
        // The bit sought is never 0, so a bit shifted out past the 32nd template cannot match.
        if (bit == lowest)
            return pTemplate;
    }
    return nullptr;
}

void COrvella4App::UpdateAllDocumentViews(LPARAM lHint, CObject* pHint)
{
    POSITION templatePosition = GetFirstDocTemplatePosition();
    while (templatePosition != nullptr) {
        CDocTemplate* pTemplate = GetNextDocTemplate(templatePosition);
        // GetNextDoc moves the position on before the document's views are updated.
        for (POSITION position = pTemplate->GetFirstDocPosition(); position != nullptr;) {
            if (CDocument* pDocument = pTemplate->GetNextDoc(position))
                pDocument->UpdateAllViews(nullptr, lHint, pHint);
        }
    }
}

} // namespace ov
