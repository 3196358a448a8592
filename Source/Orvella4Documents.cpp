// COrvella4App: the document templates, the New and Open commands, the
// kind of the active view and the operations over every open score
// document.

#include "Orvella4.h"

#include "ApplicationProperties.h"
#include "ImageEditor/Document/ImageDoc.h"
#include "ImageEditor/Document/ImageFrame.h"
#include "ImageEditor/Document/ImageView.h"
#include "Mac/MacMFC/Document/Document.h"
#include "MIDI/Dialogs/MidiConsole.h"
#include "MIDI/Views/MidiBaseFrame.h"
#include "MIDI/Views/EventList/MidiEventList.h"
#include "MIDI/Views/PianoRoll/MidiFrame.h"
#include "MIDI/Views/Karaoke/MidiKaraokeFrame.h"
#include "MIDI/Views/Karaoke/MidiKaraokeView.h"
#include "MIDI/Views/Overview/MidiOverView.h"
#include "MIDI/Views/PianoRoll/MidiPianoRoll.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "Document/Orvella4Doc.h"
#include "UI/ScoreView/Orvella4View.h"
#include "QtKit/Dialogs/OVQtFileDialog.h"
#include "Score/Score.h"
#include "UI/EmfFrm.h"
#include "UI/MultiExtDocTemplate.h"

#include <QtCore/QStringList>

namespace ov {

namespace {

// The resource ids of the templates' document strings.
constexpr UINT kScoreTemplate = 129;
constexpr UINT kMidiTemplate = 20753;
constexpr UINT kKaraokeTemplate = 271;
constexpr UINT kImageTemplate = 130;

// The open dialog's filter for each file kind of the last typed open
// command (1 scores, 2 MIDI files, 3 page images; any other: all files).
int OpenFilterOfKind(int kind)
{
    switch (kind) {
    case 1:
        return kFilterOrvella;
    case 2:
        return kFilterMidi;
    case 3:
        return kFilterImages;
    default:
        return kFilterAllFiles;
    }
}

// Runs the function on every open score document.
template <typename Function>
void ForEachScoreDocument(const CWinApp& app, Function&& function)
{
    POSITION templatePosition = app.GetFirstDocTemplatePosition();
    while (templatePosition != nullptr) {
        CDocTemplate* pTemplate = app.GetNextDocTemplate(templatePosition);
        for (POSITION position = pTemplate->GetFirstDocPosition(); position != nullptr;) {
            if (auto* document = dynamic_cast<COrvella4Doc*>(pTemplate->GetNextDoc(position)))
                function(*document);
        }
    }
}

} // namespace

BOOL COrvella4App::AddDocumentTemplates()
{
    // The MIDI templates: the overview, the piano roll, the event list and
    // the karaoke view.
    const struct {
        UINT resource;
        const CRuntimeClass* document;
        const CRuntimeClass* frame;
        const CRuntimeClass* view;
    } templates[] = {
        { kScoreTemplate, RUNTIME_CLASS(COrvella4Doc), RUNTIME_CLASS(CEMFFrame), RUNTIME_CLASS(COrvella4View) },
        { kMidiTemplate, RUNTIME_CLASS(COrvella4Doc), RUNTIME_CLASS(CMidiBaseFrame), RUNTIME_CLASS(CMidiOverView) },
        { kMidiTemplate, RUNTIME_CLASS(COrvella4Doc), RUNTIME_CLASS(CMidiFrame), RUNTIME_CLASS(CMidiPianoRoll) },
        { kMidiTemplate, RUNTIME_CLASS(COrvella4Doc), RUNTIME_CLASS(CMidiBaseFrame), RUNTIME_CLASS(CMidiEventList) },
        { kKaraokeTemplate, RUNTIME_CLASS(COrvella4Doc), RUNTIME_CLASS(CMidiKaraokeFrame), RUNTIME_CLASS(CMidiKaraokeView) },
        { kImageTemplate, RUNTIME_CLASS(CImageDoc), RUNTIME_CLASS(CImageFrame), RUNTIME_CLASS(CImageView) },
    };
    for (const auto& entry : templates) {
        CMultiDocTemplate* pTemplate =
            entry.resource == kScoreTemplate
                ? new (std::nothrow) COrvellaMultiDocTemplate(entry.resource, entry.document, entry.frame, entry.view)
                : new (std::nothrow) CMultiExtDocTemplate(entry.resource, entry.document, entry.frame, entry.view);
        if (pTemplate == nullptr)
            return FALSE;
        AddDocTemplate(pTemplate);
    }
    return TRUE;
}

DWORD COrvella4App::IsActiveViewKind(DWORD mask) const
{
    CView* view = GetActiveView();
    if (view == nullptr)
        return 0;
    if (view->IsKindOf(RUNTIME_CLASS(COrvella4View)))
        return mask & kViewKindScore;
    if (view->IsKindOf(RUNTIME_CLASS(CImageView)))
        return mask & kViewKindImage;
    return 0;
}

void COrvella4App::UpdateAllScoreTiming()
{
    ForEachScoreDocument(*this, [](COrvella4Doc& document) {
        if (CScore* score = document.GetScore())
            score->UpdateAllTiming();
    });
}

void COrvella4App::ApplyMidiDeviceSetup()
{
    ForEachScoreDocument(*this, [](COrvella4Doc& document) { document.OnOutputDevicesChanged(); });
    // The console shows the new devices' volumes and ports.
    NotifyMidiConsole(nullptr, 0, nullptr);
}

void COrvella4App::OnFileNew()
{
    if (CDocTemplate* scoreTemplate = GetTemplate(1))
        scoreTemplate->OpenDocumentFile(nullptr, TRUE);
}

void COrvella4App::OnFileOpen()
{
    ChooseAndOpenFiles();
}

std::vector<CDocument*> COrvella4App::ChooseAndOpenFiles()
{
    // A page-image view opens in the last image folder, every other view
    // in the last score folder.
    const CString folder = GetString(IsActiveViewKind(kViewKindImage) != 0 ? kSettingLastImageFolder
                                                                             : kSettingLastScoreFolder);
    m_dwAppFlags &= ~kAppFlagTypedOpen;
    const QStringList names =
        OVQtFileDialog::GetOpenFileNames(kFilterAllFiles | kFilterOrvella | kFilterMidi | kFilterImages,
                                         OpenFilterOfKind(GetInt(kSettingTypedOpenKind)), folder.ToQString());
    std::vector<CDocument*> opened;
    for (const QString& name : names) {
        if (CDocument* document = OpenDocumentFile(name.toUtf8().constData()))
            opened.push_back(document);
    }
    return opened;
}

} // namespace ov
