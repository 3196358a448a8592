// ScoreContext: the single marks a click inserts (dynamics, tempo words,
// pedal marks, breath marks, rehearsal numbers), a mark clicked onto
// another replacing it in place, the hint a dynamic leaves for piano parts,
// and the marks whose values a dialog asks for (metronome marks,
// expressions).

#include "Score/Pagging/ScoreContext.h"

#include "Mac/MacMFC/Windows/Wnd.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/Marks/ExpressionChunk.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Chunks/SimpleMeasureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/TempoOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/Pagging/Properties/RememberedSettings.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/SystemManager.h"

#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <memory>

namespace ov {

namespace {

// Document setting: dynamics apply to one staff only (no hidden copy in
// the partner staff of a piano pair).
constexpr UINT kMarksOneStaffDynamics = 8388;
constexpr UINT kMarksTempoMarkStep = 44096;        // "Insert tempo mark"
constexpr UINT kMarksInsertExpressionStep = 44189; // "Insert expression"
constexpr UINT kMarksChangeExpressionStep = 44190; // "Change expression"

// The kind is four letters and a terminator, which MakeKind turns into the chunk kind. The type
// goes to InsertSimpleChunk and the step names the recorded edit.
struct SMarkTool {
    UINT tool;
    char kind[5];
    int type;
    UINT step;
};

// One row per tool, with no tool listed twice, so the order of the rows does not matter. The
// "fing" rows share one step and count up with the tool: 16540 gives type 4. The other groups
// follow no such rule throughout, so the type has to be read from the table.
constexpr SMarkTool kMarkTools[] = {
    { 16508, "dyns", 3, 44018 },  { 16509, "dyns", 4, 44019 },  { 16510, "dyns", 5, 44020 },
    { 16511, "dyns", 6, 44021 },  { 16512, "dyns", 7, 44023 },  { 16513, "dyns", 8, 44024 },
    { 16514, "dyns", 9, 44025 },  { 16515, "dyns", 10, 44026 }, { 16554, "dyns", 13, 44017 },
    { 16555, "dyns", 14, 44027 }, { 16558, "dyns", 15, 44022 }, { 16518, "temp", 1, 44028 },
    { 16519, "temp", 2, 44029 },  { 16520, "temp", 3, 44030 },  { 16521, "temp", 4, 44031 },
    { 16522, "temp", 5, 44032 },  { 16523, "temp", 6, 44033 },  { 16524, "temp", 7, 44034 },
    { 16525, "temp", 8, 44035 },  { 16562, "temp", 9, 44185 },  { 16532, "pedl", 1, 44036 },
    { 16533, "pedl", 0, 44037 },  { 16536, "fing", 0, 44039 },  { 16537, "fing", 1, 44039 },
    { 16538, "fing", 2, 44039 },  { 16539, "fing", 3, 44039 },  { 16540, "fing", 4, 44039 },
    { 16541, "fing", 5, 44039 },  { 16542, "fing", 6, 44039 },  { 16543, "fing", 7, 44039 },
    { 16544, "fing", 8, 44039 },  { 16545, "fing", 9, 44039 },  { 16551, "brth", 0, 44038 },
};

// Both IsMarkTool and InsertMark look tools up here, so a row added to the table is enough for a
// new tool to be recognised and inserted. An unlisted tool gives null.
const SMarkTool* FindMarkTool(UINT tool)
{
    for (const SMarkTool& mark : kMarkTools) {
        if (mark.tool == tool)
            return &mark;
    }
    return nullptr;
}

} // namespace

bool ScoreContext::IsMarkTool(UINT tool)
{
    return FindMarkTool(tool) != nullptr;
}

// A click on an existing simple mark replaces it and keeps its position and pitch; layoutX and
// positionCode are then unused. Any other click puts a new mark at the point, with positionCode as
// its pitch. Hiding and mirroring are shared by both ways.
void ScoreContext::InsertMark(UINT tool, int layoutX, int positionCode, CChunkBox* box, bool hidden)
{
    const SMarkTool* mark = FindMarkTool(tool);
    if (mark == nullptr || m_pRecorder == nullptr || m_pStaffRow == nullptr)
        return;
    const DWORD kind = MakeKind(mark->kind);
    const bool dynamic = kind == MakeKind("dyns");
    m_pRecorder->Begin(mark->step);
    // The hint is only queued here. Its dialog opens after this method has returned, so it does
    // not run while the step is open.
    if (dynamic)
        PostPianoDynamicsHint();
    CSimpleMeasureChunk* inserted = nullptr;
    // The cast is null for no box and for a chunk of another class, and then the mark goes in at
    // the click as if nothing had been hit.
    auto* present = box != nullptr ? dynamic_cast<CSimpleMeasureChunk*>(box->GetChunk()) : nullptr;
    if (present != nullptr && present->GetMeasure() != nullptr) {
        CMeasure& measure = *present->GetMeasure();
        // Position, pitch and measure are read before Delete, since the old chunk must not be used
        // after it. The new mark may be of another kind: a tempo word clicked onto a dynamic takes
        // its place.
        const int position = present->GetPosition();
        const int pitch = present->GetPitch();
        present->Delete(*m_pRecorder);
        inserted = InsertSimpleChunk(*m_pRecorder, measure, kind, mark->type, position);
        if (inserted != nullptr)
            inserted->SetPitch(*m_pRecorder, pitch);
    } else {
        int offset = 0;
        if (CMeasure* measure = m_pStaffRow->FindMeasureAt(layoutX, true, offset)) {
            const int position = MeasurePositionAt(*measure, offset);
            // Recorded in the same step as the mark, so that undoing the step covers the measure's
            // visibility too.
            measure->SetVisible(*m_pRecorder, true);
            inserted = InsertSimpleChunk(*m_pRecorder, *measure, kind, mark->type, position);
            if (inserted != nullptr)
                inserted->SetPitch(*m_pRecorder, positionCode);
        }
    }
    if (inserted != nullptr) {
        // Hiding comes before the mirroring, so the symbol handed to MirrorDynamicSymbolToPartner
        // already has its final visibility.
        if (hidden)
            inserted->SetHidden(*m_pRecorder, true);
        // Other marks fail this cast and are never mirrored. The setting defaults to false, so a
        // document that lacks it gets the partner copy.
        auto* symbol = dynamic_cast<CDynaSymbolChunk*>(inserted);
        if (symbol != nullptr
            && !CDrawSettings(m_pScore->GetDocumentProperties()).Bool(kMarksOneStaffDynamics, false))
            m_pPart->GetSystemManager()->MirrorDynamicSymbolToPartner(*m_pRecorder, *symbol);
    }
    m_pRecorder->End();
}

// The dialog comes first, so a cancel leaves no step behind. The mark is then made in two moves,
// an empty one at the point and after it an operation that fills in the values.
void ScoreContext::InsertTempoMark(int layoutX, bool hidden)
{
    STempoRequest request;
    if (!GetDialogs().Tempo(m_pView->GetContextWindow(), request))
        return;
    m_pRecorder->Begin(kMarksTempoMarkStep);
    int offset = 0;
    if (CMeasure* measure = m_pStaffRow->FindMeasureAt(layoutX, true, offset)) {
        measure->SetVisible(*m_pRecorder, true);
        CTempoMarkChunk* mark =
            CreateTempoMark(*m_pRecorder, *measure, MeasurePositionAt(*measure, offset), m_pRecorder->NewId());
        if (mark != nullptr) {
            // CreateTempoMark is given just the place and the id, so the beat unit, dots and beats
            // per minute from the dialog reach the mark through this operation.
            m_pRecorder->Perform(std::make_unique<COpTempoMarkData>(*mark, request.beatUnit, request.dots,
                                                                     request.beatsPerMinute, true));
            if (hidden)
                mark->SetHidden(*m_pRecorder, true);
        }
    }
    m_pRecorder->End();
}

// Edits the text of an existing expression, or inserts a new one at layoutX when existing is null.
// For an existing one the click's place matters only if it has no measure.
void ScoreContext::InsertExpression(int layoutX, CExpressionChunk* existing)
{
    CString text = existing != nullptr ? existing->GetUncommonName() : CString();
    // An empty text counts like a cancel. Clearing the text of an existing expression therefore
    // leaves it unchanged and does not delete it.
    if (!GetDialogs().Expression(m_pView->GetContextWindow(), text) || text.IsEmpty())
        return;
    CMeasure* measure = existing != nullptr ? existing->GetMeasure() : nullptr;
    int offset = 0;
    if (measure == nullptr)
        measure = m_pStaffRow->FindMeasureAt(layoutX, true, offset);
    // Leaves before Begin, so a click outside the measures records no step.
    if (measure == nullptr)
        return;
    m_pRecorder->Begin(existing != nullptr ? kMarksChangeExpressionStep : kMarksInsertExpressionStep);
    CExpressionChunk* expression = existing;
    // This branch is taken only with no existing expression, and then the measure came from
    // FindMeasureAt, so offset really holds the click's place. For an existing one offset may
    // still be 0, but it is not used.
    if (expression == nullptr)
        expression = CreateExpression(*m_pRecorder, *measure, MeasurePositionAt(*measure, offset));
    measure->SetVisible(*m_pRecorder, true);
    if (expression != nullptr)
        expression->SetUncommonName(*m_pRecorder, text);
    m_pRecorder->End();
}

// Queues the hint with a zero timer, which fires once control is back in the event loop. Without
// an outer widget there is nothing to tie the timer to, and the hint is dropped.
void ScoreContext::PostPianoDynamicsHint()
{
    CWnd* window = m_pView->GetContextWindow();
    QWidget* widget = window != nullptr ? window->GetOuterWidget() : nullptr;
    if (widget == nullptr)
        return;
    // The task runs after the click: a view closed by then takes the task
    // with its widget, and a context gone by then leaves its token expired.
    std::weak_ptr<int> alive = m_pAliveToken;
    // The raw pointer cannot tell whether its object still exists, so the lambda may use it only
    // after the token check.
    ScoreContext* context = this;
    QTimer::singleShot(0, widget, [alive, context] {
        if (!alive.expired())
            context->ShowPianoDynamicsHint();
    });
}

// The remembered setting is read here and not when the hint is queued, so a choice made in between
// is respected. The setting counts as on until it has been written.
void ScoreContext::ShowPianoDynamicsHint()
{
    if (!ReadRememberedBool(kSettingPianoDynamicsHint, true))
        return;
    bool dontShow = false;
    GetDialogs().Ask(m_pView->GetContextWindow(), CString("Dynamic Markings for Piano"),
                     CString("If you are applying this dynamic to a piano part, you will need to enter it for both "
                             "left and right-hand parts.\nIf you only want one dynamic marking to be visible, insert "
                             "the second marking in HIDDEN mode\n(The button is found in the tool palette inside the "
                             "TOOLS tab.)"),
                     CString("Don't show this message again."), MB_ICONINFORMATION, &dontShow);
    // Only false is ever written here, so leaving the box unticked keeps the hint for the next
    // dynamic.
    if (dontShow)
        WriteRememberedBool(kSettingPianoDynamicsHint, false);
}

} // namespace ov
