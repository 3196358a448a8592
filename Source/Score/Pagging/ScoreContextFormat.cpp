// ScoreContext: the Format Score, page-setup, add-empty-pages, header and
// automatic-drum-track commands. Each runs its dialog through the seam and
// records its result as one undo step; the format and the page setup change
// the score under the document's progress dialog, so the document counts
// as busy (no painting, no timer 3 or 4) while the worker changes it.

#include "Score/Pagging/ScoreContext.h"

#include "Mac/MacMFC/Collections/ResString.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/ModelOperations/ScoreOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/LineFormatTasks.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreDocument.h"
#include "Score/Systems/SystemManager.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ov {

namespace {

// The number serves twice in FormatScore: Begin takes it as the step's id and LoadResString turns
// it into the title of the progress dialog.
constexpr UINT kFormatScoreStep = 44166;      // "Format score"
constexpr UINT kPageSettingsStep = 44135;     // "Page settings"
constexpr UINT kAddEmptyPagesStep = 44165;    // "Add empty pages"
constexpr UINT kChangeHeaderStep = 44103;     // "Change header"
constexpr UINT kDrumPatternStep = 44156;      // "Change automatic drum track pattern"
constexpr UINT kFormatUnitInches = 52000;     // "inches"
constexpr UINT kFormatUnitCentimetres = 52001; // "cm"
constexpr UINT kFormatDisplayUnits = 48;      // application setting: nonzero centimetres
// Both factors describe one length scale: an inch is 2.54 cm, and 2.54 * 3600 = 9144. Changing one
// without the other would make a value differ with the display unit.
constexpr int kLayoutPerInch = 9144;
constexpr int kLayoutPerCentimetre = 3600;
// The usable page the score's 100 % fits: 190 mm by 254 mm, times 100.
constexpr long long kFormatFitWidth = 6840000;
constexpr long long kFormatFitHeight = 9144000;
constexpr int kFormatSmallestScale = 10;
// Must equal the number of Step(1) calls in FormatScore's task, which advance whether or not their
// option is chosen.
constexpr int kFormatSteps = 5;
// The header's text styles; style 0 stands in when the table is shorter.
constexpr int kHeaderTitleStyle = 2;
constexpr int kHeaderComposerStyle = 3;
// Part values: the title and composer flags.
constexpr int kPartShowsTitle = 0;
constexpr int kPartShowsComposer = 1;

// Layout units in a dialog unit, rounded to three decimals.
double ToFormatUnit(int layout, int unit)
{
    // The division is done in floating point, so fractions survive. 9144 layout units with the
    // inch factor give 1.0, and 1200 with the centimetre factor give 0.333.
    return std::round(static_cast<double>(layout) * 1000.0 / unit) / 1000.0;
}

int FromFormatUnit(double value, int unit)
{
    // The cast cuts the fraction off instead of rounding. Together with the three decimals above,
    // a value may come back slightly smaller: 1200 units show as 0.333 cm, and 0.333 * 3600 =
    // 1198.8 becomes 1198.
    return static_cast<int>(value * unit);
}

int HeaderStyle(const CETextStyleMgr& styles, int index)
{
    // With three styles in the table, index 2 is kept and index 3 falls back to 0. With two, the
    // title and the composer both land on style 0.
    return styles.GetSize() > index ? index : 0;
}

} // namespace

// Fills a request from the current line, row and first page, lets the dialog change it, then
// applies the chosen parts as one step. In silent mode no dialog appears and the optimal scale is
// taken as the answer.
void ScoreContext::FormatScore(bool silent)
{
    RefreshIfStale();
    IScoreDocument* document = m_pScore->GetDocument();
    if (m_pRecorder == nullptr || m_pPart == nullptr || m_pSystemLine == nullptr || m_pStaffRow == nullptr
        || document == nullptr)
        return;
    const bool centimetres = CDrawSettings(GetAppPropertiesOwner()).Int(kFormatDisplayUnits, 0) != 0;
    // The same unit must serve both directions: the request is filled with it here, and the
    // dialog's answers are converted back with it in the task.
    const int unit = centimetres ? kLayoutPerCentimetre : kLayoutPerInch;
    SFormatScoreRequest request;
    request.measuresPerSystem = m_pSystemLine->GetColumnCount();
    request.unitText = LoadResString(centimetres ? kFormatUnitCentimetres : kFormatUnitInches);
    const CENFPage* first = m_pPart->GetFirstPage();
    // A part without pages, or whose first page has no systems, has no line to read an indent
    // from, so the dialog then starts with an indent of 0.
    const CENFSystem* firstLine = first != nullptr && first->GetSystemCount() > 0 ? first->GetSystem(0) : nullptr;
    request.firstIndent = ToFormatUnit(firstLine != nullptr ? firstLine->GetLeftIndent() : 0, unit);
    request.betweenSystems = ToFormatUnit(m_pSystemLine->GetLineDistance(), unit);
    request.overStaff = ToFormatUnit(m_pStaffRow->GetSpaceAbove(), unit);
    request.belowStaff = ToFormatUnit(m_pStaffRow->GetSpaceBelow(), unit);
    // Starting at 1 keeps both divisors below above zero, even for a score without pages or one
    // whose margins use up the whole page.
    long long widest = 1;
    long long tallest = 1;
    for (const CENFPage* page : m_pScore->GetPages()) {
        const CPageTemplate& format = page->GetTemplate();
        widest = std::max<long long>(widest, format.width - format.leftMargin - format.rightMargin);
        tallest = std::max<long long>(tallest, format.height - format.topMargin - format.bottomMargin);
    }
    request.optimalScale = static_cast<int>(std::min(kFormatFitWidth / widest, kFormatFitHeight / tallest));
    if (silent) {
        request.scaleScore = true;
        request.scale = request.optimalScale;
    } else {
        // The dialog edits the request in place. After a fit-to-page result the view takes over,
        // and only IDOK goes on to change the score here.
        const int result = GetDialogs().FormatScore(m_pView->GetContextWindow(), request);
        if (result == IScoreDialogs::kFitToPageResult)
            m_pView->FormatScoreFromPageSetup();
        if (result != IDOK)
            return;
    }

    // The task works through these copies, so it keeps to the objects checked above instead of
    // reading the members again while it runs.
    CScore* score = m_pScore;
    CPart* part = m_pPart;
    COperationRecorder* recorder = m_pRecorder;
    m_pRecorder->Begin(kFormatScoreStep);
    // The lambda captures the request and the other locals by reference, so it must be finished
    // before this method returns. It also has to run between Begin and End for its changes to
    // belong to the step.
    document->RunProgressTask(LoadResString(kFormatScoreStep), [&](IProgress& progress) {
        progress.PushRange(kFormatSteps);
        if (request.setIndents)
            part->SetFirstIndent(*recorder, FromFormatUnit(request.firstIndent, unit));
        progress.Step(1);
        if (request.setMeasures) {
            // The range is inclusive and zero-based: 40 systems give 0 to 39, the whole part. A
            // measure count below 1 is raised to 1.
            const int columns = part->GetSystemManager()->GetSystemCount();
            part->SetSystemsPerLine(*recorder, 0, columns - 1, std::max(request.measuresPerSystem, 1));
        }
        progress.Step(1);
        if (request.setSpacing)
            part->SetSystemGapAndMeasureLayout(*recorder, FromFormatUnit(request.betweenSystems, unit),
                                               FromFormatUnit(request.overStaff, unit),
                                               FromFormatUnit(request.belowStaff, unit));
        progress.Step(1);
        // A requested scale of 5 is applied as 10, the smallest one allowed. In silent mode the
        // value comes from optimalScale and passes the same limit.
        if (request.scaleScore)
            score->ScaleTextStyles(*recorder, std::max(request.scale, kFormatSmallestScale));
        progress.Step(1);
        if (request.applyPunctuation)
            part->RetimeAndRespaceAll(*recorder);
        // Cleared through the recorder within the same step, and written only when it is set, so a
        // score without the mark gets no needless operation.
        if (score->GetParam(CScore::kRecognisedLayoutParam) != 0)
            score->SetParam(*recorder, CScore::kRecognisedLayoutParam, 0);
        progress.Step(1);
        progress.PopRange();
        return true;
    });
    m_pRecorder->End();
    RefreshIfChanged();
}

// Returns false only after Apply. OK, cancel, fit to page and a missing recorder, part or document
// all return true, so a caller can tell Apply from the other outcomes.
bool ScoreContext::PageSetup(bool silent)
{
    RefreshIfStale();
    if (m_pRecorder == nullptr || m_pPart == nullptr || m_pScore->GetDocument() == nullptr)
        return true;
    SPageSetupRequest request;
    request.templates = m_pPart->GetPageTemplates();
    request.partCount = m_pScore->GetPartCount();
    // Unlike FormatScore, a silent call still goes through the dialog seam, and the flag travels
    // in the request.
    request.silent = silent;
    const int result = GetDialogs().PageSetup(m_pView->GetContextWindow(), request);
    if (result == IScoreDialogs::kFitToPageResult)
        m_pView->FormatScoreFromPageSetup();
    if (result != IDOK && result != IScoreDialogs::kApplyResult)
        return true;
    m_pRecorder->Begin(kPageSettingsStep);
    // The wish to change all parts counts only when the score has more than one. The call stands
    // between Begin and End so that the templates and the cleared layout mark below form one step.
    RunApplyPageTemplates(*this, request.templates, request.allParts && request.partCount > 1);
    if (m_pScore->GetParam(CScore::kRecognisedLayoutParam) != 0)
        m_pScore->SetParam(*m_pRecorder, CScore::kRecognisedLayoutParam, 0);
    m_pRecorder->End();
    m_pScore->Relayout(nullptr);
    RefreshIfStale();
    return result != IScoreDialogs::kApplyResult;
}

// The dialog starts with the system count of the current page and the column count of the current
// line. Cancelling, or asking for fewer than one system, leaves the score unchanged, while a
// measure count below 1 is raised to 1.
void ScoreContext::AddEmptyPages()
{
    RefreshIfStale();
    if (m_pRecorder == nullptr || m_pPart == nullptr || m_pPage == nullptr || m_pSystemLine == nullptr)
        return;
    SAddEmptyPagesRequest request;
    request.systems = m_pPage->GetSystemCount();
    request.measuresPerSystem = m_pSystemLine->GetColumnCount();
    if (!GetDialogs().AddEmptyPages(m_pView->GetContextWindow(), request) || request.systems < 1)
        return;
    m_pRecorder->Begin(kAddEmptyPagesStep);
    m_pPart->AddSystems(*m_pRecorder, request.systems, std::max(request.measuresPerSystem, 1));
    m_pRecorder->End();
    RefreshIfChanged();
}

// The header draws on three places: title and composer from the score, name and visibility flags
// from the part, fonts and colours from the score's text styles. All of them are written back in
// one step, including values the user left alone.
void ScoreContext::EditHeader()
{
    RefreshIfStale();
    if (m_pRecorder == nullptr || m_pPart == nullptr)
        return;
    const CETextStyleMgr& styles = m_pScore->GetTextStyles();
    // The two indices are worked out once and used for reading and writing, so each font returns
    // to the entry it came from. If both fall back to 0, the composer's font and colour are
    // written last and win.
    const int titleStyle = HeaderStyle(styles, kHeaderTitleStyle);
    const int composerStyle = HeaderStyle(styles, kHeaderComposerStyle);
    SHeaderRequest request;
    request.title = m_pScore->GetTitle();
    request.composer = m_pScore->GetComposer();
    request.partName = m_pPart->GetName();
    request.showTitle = m_pPart->GetParam(kPartShowsTitle) != 0;
    request.showComposer = m_pPart->GetParam(kPartShowsComposer) != 0;
    request.titleFont = styles[titleStyle].font;
    request.titleColour = styles[titleStyle].color;
    request.composerFont = styles[composerStyle].font;
    request.composerColour = styles[composerStyle].color;
    if (GetDialogs().Header(m_pView->GetContextWindow(), request)) {
        m_pRecorder->Begin(kChangeHeaderStep);
        m_pRecorder->Perform(std::make_unique<COpScoreTitleComposer>(*m_pScore, request.title, request.composer));
        m_pPart->SetName(*m_pRecorder, request.partName);
        m_pPart->SetParam(*m_pRecorder, kPartShowsComposer, request.showComposer ? 1 : 0);
        m_pPart->SetParam(*m_pRecorder, kPartShowsTitle, request.showTitle ? 1 : 0);
        // The score's table is only reachable as const here, so the edits go into a copy and the
        // whole table is handed over through the recorder.
        CETextStyleMgr changed(styles);
        changed[titleStyle].font = request.titleFont;
        changed[titleStyle].color = request.titleColour;
        changed[composerStyle].font = request.composerFont;
        changed[composerStyle].color = request.composerColour;
        m_pScore->SetTextStyles(*m_pRecorder, changed);
        m_pView->InvalidateContext(nullptr);
        m_pRecorder->End();
    }
    RefreshIfChanged();
}

// OK records the settings and the chosen part as one step. The two "new" results record nothing
// here and pass the pattern to the view instead, and any other result changes nothing.
void ScoreContext::EditDrumPattern()
{
    RefreshIfStale();
    if (m_pRecorder == nullptr)
        return;
    SDrumPatternRequest request;
    request.settings = m_pScore->GetDrumTrackSettings();
    const CPart* drumPart = m_pScore->GetDrumTrackPart();
    // An index of -1 stands for no drum track part.
    request.partIndex = drumPart != nullptr ? drumPart->GetIndex() : -1;
    const int result = GetDialogs().DrumPattern(m_pView->GetContextWindow(), request);
    if (result == IDOK) {
        // Checks the index that came back from the dialog. With three parts, 0 to 2 name a part,
        // while -1 or 3 records the settings with a null part.
        const bool known = request.partIndex >= 0 && request.partIndex < m_pScore->GetPartCount();
        m_pRecorder->Begin(kDrumPatternStep);
        m_pRecorder->Perform(std::make_unique<COpScoreDrumTrack>(
            *m_pScore, request.settings, known ? m_pScore->GetPart(request.partIndex) : nullptr));
        m_pRecorder->End();
    } else if (result == IScoreDialogs::kDrumPatternNewDocumentResult
               || result == IScoreDialogs::kDrumPatternNewCommandResult) {
        m_pView->OpenDrumPatternDocument(result, request.pattern);
    }
}

// Brings bar numbers, MIDI system locks and timing up to date between two refreshes. No recorder
// is passed along, so no undo step is opened here.
void ScoreContext::ReapplyDocumentSettings()
{
    RefreshIfChanged();
    m_pScore->RenumberAllBars();
    m_pScore->UpdateMidiSystemLocks();
    m_pScore->UpdateAllTiming();
    RefreshIfStale();
}

} // namespace ov
