// ScoreContext: the properties click. The object under the mouse opens the
// dialog of its kind through the dialogs seam; OK records the result as one
// step, Cancel records nothing. The staff marker of the current line opens
// the staff dialog, a multi-measure rest its count. This file holds the
// dispatch and the dialogs of signatures, arpeggios, trills, tuplets,
// metronome marks and program changes; ScoreContextPropertiesRanges.cpp
// the range dialogs, ScoreContextPropertiesNotes.cpp the note and barline
// dialogs, ScoreContextPropertiesStaff.cpp the staff dialog.

#include "Score/Pagging/ScoreContext.h"

#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/Marks/ExpressionChunk.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Chunks/Marks/TempoSymbolChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/PageLayout/Pages/StaffPositionRecord.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Properties/RememberedSettings.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Dynamics/RelativeDynamicChunkData.h"
#include "Score/Spans/Dynamics/TempoChunkData.h"
#include "Score/Spans/LongChunk.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace ov {

namespace {

constexpr UINT kPropertiesStep = 44164;            // "Properties"
constexpr UINT kPropertiesTempoMarkStep = 44116;   // "Tempo mark properties"
constexpr UINT kPropertiesVisibilityStep = 44115;  // "Change chunk visibility"
constexpr UINT kPropertiesOneStaffDynamics = 8388; // document setting: no partner dynamics
// The dialog's list of keys is centred on this index, the key without accidentals. Flats count
// down from it and sharps up: three flats are 7 - 3 = 4, two sharps 7 + 2 = 9.
constexpr int kPropertiesNoKeyIndex = 7;
// Seven sharps, 7 + 7; seven flats are index 0.
constexpr int kPropertiesLastKeyIndex = 14;
constexpr int kPropertiesMaxMultiRest = 127;

// The span data of a span piece, or none.
CLongChunkData* PropertiesSpanOf(CChunk& chunk)
{
    // Chunks that are no span piece give null, and the casts on the result in ShowChunkProperties
    // then give null too, so such a chunk matches no span dialog.
    auto* piece = dynamic_cast<CLongChunk*>(&chunk);
    return piece != nullptr ? piece->GetSpanData() : nullptr;
}

// The tuplet's hidden state in its own nested step.
void SetTupletHidden(COperationRecorder& recorder, CTupletChunkData& tuplet, bool hidden)
{
    // ShowTupletProperties already has its own step open when this runs, so Begin and End must
    // stay paired here to leave the outer one open.
    recorder.Begin(kPropertiesVisibilityStep);
    tuplet.SetHidden(recorder, hidden);
    recorder.End();
}

// The hidden state on the run of tuplets of the clicked one's ratio that
// follow it on its staff, each in the measure of the one changed before or
// the next; the clicked one keeps its own.
void HideFollowingTuplets(COperationRecorder& recorder, CTupletChunkData& tuplet, bool hidden)
{
    CStaff* staff = tuplet.GetStaff();
    const CLongChunkEnd* clicked = tuplet.GetStartMarker();
    if (staff == nullptr || clicked == nullptr)
        return;
    // The staff's tuplets after the clicked one, in staff order.
    std::vector<std::pair<CLongChunkEnd*, CTupletChunkData*>> following;
    // The span list mixes all kinds of spans and is not taken to be in staff order, so the tuplets
    // are collected first and sorted afterwards. A tuplet without a start marker has no place on
    // the staff and is left out.
    for (CScoreObject* object : staff->GetSpanData()) {
        auto* other = dynamic_cast<CTupletChunkData*>(object);
        CLongChunkEnd* start = other != nullptr ? other->GetStartMarker() : nullptr;
        // Strictly greater: a tuplet that starts at the same order key as the clicked one does not
        // count as following it.
        if (start != nullptr && other != &tuplet && start->GetOrderKey() > clicked->GetOrderKey())
            following.emplace_back(start, other);
    }
    // Stable, so tuplets with equal order keys stay in the order of the span list.
    std::stable_sort(following.begin(), following.end(), [](const auto& left, const auto& right) {
        return left.first->GetOrderKey() < right.first->GetOrderKey();
    });
    // The run ends at the first tuplet beyond the measure of the last one
    // changed and the measure after it.
    const CMeasure* last = clicked->GetMeasure();
    // With the clicked tuplet in measure 1 and tuplets of its ratio in measures 2, 3 and 5, those
    // in 2 and 3 change. The one in 5 ends the run, since only 3 or 4 would continue it.
    for (const auto& [start, other] : following) {
        const CMeasure* measure = start->GetMeasure();
        if (last == nullptr || (measure != last && measure != last->GetNext()))
            break;
        // A tuplet of another ratio is passed over without moving the last measure, so it cannot
        // carry the run on. With the ratio in measures 1 and 3 and another one in 2, the run stops
        // at measure 3.
        if (other->GetFirstNumber() != tuplet.GetFirstNumber() || other->GetSecondNumber() != tuplet.GetSecondNumber())
            continue;
        SetTupletHidden(recorder, *other, hidden);
        last = measure;
    }
}

} // namespace

// Returns true when the click has been dealt with, which includes a dialog that was cancelled. The
// order is the staff marker, then the chunk under the mouse, then a multi-measure rest; a click
// that none of them takes runs the tail at the end and returns false.
bool ScoreContext::ShowProperties(const PointerRecord& pointer)
{
    // In the preview the click is swallowed: it counts as handled but opens nothing.
    if (m_pView->IsPreviewShown())
        return true;
    // Must come before the box, the line and the staff row are looked at, since they are taken
    // from the layout that this brings up to date.
    RefreshIfStale();
    if (m_pRecorder == nullptr || m_pPart == nullptr)
        return false;
    CChunkBox* box = GetCurrentBox();
    // A staff marker is looked for only when no chunk box is current, so a chunk takes precedence
    // over it. The search uses device coordinates, while the multi-measure rest below uses layout
    // coordinates.
    if (box == nullptr && m_pSystemLine != nullptr) {
        if (CStaffPositionRecord* record = m_pSystemLine->FindStaffPositionAt(CPoint(pointer.deviceX, pointer.deviceY))) {
            StaffProperties(*record, false);
            return true;
        }
    }
    const CPaletteManager& palette = GetPaletteManager();
    // The box must also answer to the checked tool under the present exclusive modes. A box that
    // fails this goes straight to the tail, because the multi-measure rest is tried only without a
    // box.
    if (box != nullptr && box->GetChunk() != nullptr
        && box->MatchesTool(palette.GetModeFlags() & kExclusiveModeMask, palette.GetCheckedTool(), 0)) {
        // A false answer, such as for a note without a stem or an invisible tempo mark, does not
        // return but runs on to the tail.
        if (ShowChunkProperties(*box->GetChunk(), *box))
            return true;
    } else if (box == nullptr && ShowMultiRestProperties(CPoint(pointer.layoutX, pointer.layoutY))) {
        return true;
    }
    // The tail of every click that opened nothing.
    if (m_pSystemLine != nullptr && m_pSystemLine->GetFirstColumn() != nullptr)
        m_pPart->GetSystemManager()->PropagateTempo();
    if (m_tempoEditing && m_pSystemLine != nullptr)
        m_pSystemLine->ResetStaffRows();
    return false;
}

// Picks the dialog by the chunk's kind code and its class together: the code alone would not make
// the cast sound, and the class alone could take in chunks of another kind. True means that the
// chunk's handler took the click, whatever the user answered; false sends ShowProperties to its
// tail.
bool ScoreContext::ShowChunkProperties(CChunk& chunk, const CChunkBox& box)
{
    const DWORD kind = chunk.GetKind();
    // Span pieces carry their values in shared span data, so the span branches edit this data and
    // not the clicked piece. It is null for other chunks.
    CLongChunkData* span = PropertiesSpanOf(chunk);
    if (kind == MakeKind("acc~")) {
        if (auto* accelerando = dynamic_cast<CTempoChunkData*>(span)) {
            ShowAccelerandoProperties(*accelerando);
            return true;
        }
    } else if (kind == MakeKind("cre~") || kind == MakeKind("dyn~")) {
        // Crescendos and hairpins share one handler; the flag tells it which of the two was
        // clicked.
        if (auto* dynamic = dynamic_cast<CRelativeDynamicChunkData*>(span)) {
            ShowRelativeDynamicProperties(*dynamic, kind == MakeKind("dyn~"));
            return true;
        }
    } else if (kind == MakeKind("slu~")) {
        if (auto* slur = dynamic_cast<CSlurChunkData*>(span)) {
            ShowSlurProperties(*slur);
            return true;
        }
    } else if (kind == MakeKind("tri~")) {
        if (auto* trill = dynamic_cast<CTrillChunkData*>(span)) {
            ShowTrillProperties(*trill);
            return true;
        }
    } else if (kind == MakeKind("tup~")) {
        if (auto* tuplet = dynamic_cast<CTupletChunkData*>(span)) {
            ShowTupletProperties(*tuplet);
            return true;
        }
    } else if (auto* arpeggio = dynamic_cast<CArpeggioChunk*>(&chunk); arpeggio != nullptr && kind == MakeKind("arpg")) {
        ShowArpeggioProperties(*arpeggio);
        return true;
    } else if (auto* barline = dynamic_cast<CBarlineChunk*>(&chunk); barline != nullptr && kind == MakeKind("brln")) {
        ShowBarlineProperties(*barline, box);
        return true;
    } else if (auto* symbol = dynamic_cast<CDynaSymbolChunk*>(&chunk); symbol != nullptr && kind == MakeKind("dyns")) {
        ShowDynamicSymbolProperties(*symbol);
        return true;
    } else if (kind == MakeKind("expr")) {
        // There is no return here: control leaves the chain for the false at the end, so
        // ShowProperties still runs its tail after an expression.
        InsertExpression(0, dynamic_cast<CExpressionChunk*>(&chunk));
    } else if (auto* key = dynamic_cast<CKeySignatureChunk*>(&chunk); key != nullptr && kind == MakeKind("kysg")) {
        ShowKeySignatureProperties(*key);
        return true;
    } else if (auto* note = dynamic_cast<CNoteChunk*>(&chunk); note != nullptr && kind == MakeKind("note")) {
        // The dialog works on the stem, which holds the duration and the articulations; the note
        // goes along for its head type. A note without a stem opens nothing.
        if (note->GetStem() != nullptr) {
            ShowStemProperties(*note->GetStem(), note);
            return true;
        }
    } else if (auto* rest = dynamic_cast<CRestChunk*>(&chunk); rest != nullptr && kind == MakeKind("rest")) {
        // A rest goes in as the duration itself and without a note, so the head type part of the
        // dialog stays off.
        ShowStemProperties(*rest, nullptr);
        return true;
    } else if (kind == MakeKind("pchg")) {
        ShowProgramChangeProperties(chunk);
        return true;
    } else if (auto* mark = dynamic_cast<CTempoMarkChunk*>(&chunk); mark != nullptr && kind == MakeKind("temk")) {
        // The only handler that decides the answer itself, because an invisible mark opens no
        // dialog.
        return ShowTempoMarkProperties(*mark);
    } else if (auto* word = dynamic_cast<CTempoSymbolChunk*>(&chunk); word != nullptr && kind == MakeKind("temp")) {
        ShowTempoWordProperties(*word);
        return true;
    } else if (auto* time = dynamic_cast<CTimeSignatureChunk*>(&chunk); time != nullptr && kind == MakeKind("tmsg")) {
        ShowTimeSignatureProperties(*time);
        return true;
    }
    return false;
}

// Finds the measure of the current staff row at a layout point. The horizontal search looks at x
// alone, so a second test on the staff step rejects points too far above or below the lines. Null
// when there is no current row, no measure at x, or the point is off the staff.
CMeasure* ScoreContext::FindMeasureOnStaff(CPoint layoutPoint)
{
    if (m_pStaffRow == nullptr)
        return nullptr;
    int offset = 0;
    CMeasure* measure = m_pStaffRow->FindMeasureAt(layoutPoint.x, false, offset);
    if (measure == nullptr)
        return nullptr;
    // The conversion from y to a step below is relative to the row set here, so this must come
    // first.
    m_drawContext.SetStaffRow(m_pStaffRow);
    // The selector bits are cleared so that the plain step number is left for the comparison.
    const int step = m_drawContext.YToStep(ToDevice(layoutPoint.y), false, CScoreDrawContext::kRowSelf)
        & ~CNoteChunk::kSelectorMask;
    const int bottom = measure->GetParam(CMeasure::kBottomLine);
    // The band runs from one step below the bottom line to twice the line count above it. With the
    // bottom line at step 0 and five lines, steps -1 to 10 are accepted.
    if (step < bottom - 1 || step > bottom + 2 * measure->GetParam(CMeasure::kLineCount))
        return nullptr;
    return measure;
}

// Opens the count dialog when the measure under the point belongs to a system with a multi-measure
// rest. Cancel still returns true, which keeps ShowProperties from running the tail of an unused
// click.
bool ScoreContext::ShowMultiRestProperties(CPoint layoutPoint)
{
    CMeasure* measure = FindMeasureOnStaff(layoutPoint);
    CSystem* system = measure != nullptr ? measure->GetSystem() : nullptr;
    if (system == nullptr || system->GetMultiRest() <= 0)
        return false;
    int count = system->GetMultiRest();
    if (GetDialogs().MultiRest(m_pView->GetContextWindow(), count)) {
        m_pRecorder->Begin(kPropertiesStep);
        // The answer is forced into 1 to 127: 0 becomes 1 and 200 becomes 127. The dialog
        // therefore cannot turn the multi-measure rest off, as a count of 0 would.
        system->SetMultiRest(*m_pRecorder, std::clamp(count, 1, kPropertiesMaxMultiRest));
        m_pRecorder->End();
        m_pPart->Relayout();
        RefreshIfStale();
    }
    return true;
}

// The matching dynamic that is to change along with the given one, or null. With the document's
// one-staff setting on there is no partner, and the callers then change the clicked object alone.
// Callers must ask before they change the dynamic, while it still matches its partner.
CScoreObject* ScoreContext::FindPropertiesPartner(const CScoreObject& dynamic) const
{
    if (CDrawSettings(m_pScore->GetDocumentProperties()).Bool(kPropertiesOneStaffDynamics, false))
        return nullptr;
    return m_pPart->GetSystemManager()->FindPartnerDynamic(dynamic);
}

// Relinks the key signatures and clefs on every staff of the part. It records nothing itself; the
// handlers call it once their step has ended and follow it with a relayout, so that the layout
// sees the new links.
void ScoreContext::RefreshPartSignatures()
{
    CSystemManager& systems = *m_pPart->GetSystemManager();
    for (int index = 0; index < systems.GetStaffCount(); ++index) {
        CStaff* staff = systems.GetStaff(index);
        staff->RelinkKeySignatures();
        staff->RelinkClefs();
    }
}

// Shows the pattern of most handlers here: fill the request from the object, leave on Cancel
// before a step is opened, record the change, then lay out and refresh.
void ScoreContext::ShowArpeggioProperties(CArpeggioChunk& arpeggio)
{
    SArpeggioRequest request;
    request.style = arpeggio.GetSpread();
    if (!GetDialogs().Arpeggio(m_pView->GetContextWindow(), request))
        return;
    m_pRecorder->Begin(CArpeggioChunk::kPropertiesStep);
    if (request.applyToAll)
        m_pScore->ApplyArpeggioValue(*m_pRecorder, request.style);
    else
        CArpeggioChunk::SetSpreadRecorded(arpeggio, *m_pRecorder, request.style);
    // The remembered value goes to the application settings without the recorder, so it is not
    // part of the recorded step even though it is written while the step is open.
    if (request.remember)
        WriteRememberedInt(CArpeggioChunk::kSpreadSetting, request.style);
    m_pRecorder->End();
    m_pPart->Relayout();
    RefreshIfStale();
}

void ScoreContext::ShowKeySignatureProperties(CKeySignatureChunk& signature)
{
    SKeySignatureRequest request;
    const int count = signature.GetCount();
    // Turns kind and count into the one list index of the dialog; the change below turns it back.
    // Three flats give 4, and an answer of 4 gives |4 - 7| = 3 and, being below 7, flats.
    request.index = signature.GetAccidentalKind() == CKeySignatureChunk::kFlats ? kPropertiesNoKeyIndex - count
                                                                                 : kPropertiesNoKeyIndex + count;
    // The dialog's flag is the opposite of the signature's own state, so it is negated here and
    // again when the answer is recorded.
    request.flag = !signature.ShowsAtLineEnd();
    if (!GetDialogs().KeySignature(m_pView->GetContextWindow(), request))
        return;
    // A damaged dialog answer names no key.
    if (request.index < 0 || request.index > kPropertiesLastKeyIndex)
        return;
    m_pRecorder->Begin(kPropertiesStep);
    // Index 7 gives a count of 0 and falls on the sharps side, since only smaller indexes are
    // flats.
    signature.Change(*m_pRecorder, std::abs(request.index - kPropertiesNoKeyIndex),
                     request.index < kPropertiesNoKeyIndex ? CKeySignatureChunk::kFlats : CKeySignatureChunk::kSharps,
                     !request.flag);
    m_pRecorder->End();
    // The links must be renewed before the relayout, because a changed signature applies to what
    // follows it on the staff.
    RefreshPartSignatures();
    m_pPart->Relayout();
    RefreshIfStale();
}

void ScoreContext::ShowTimeSignatureProperties(CTimeSignatureChunk& signature)
{
    STimeSignatureRequest request;
    request.numerator = signature.GetNumerator();
    request.denominator = signature.GetDenominator();
    // Negated here and once more in the change below, as for the key signature.
    request.flag = !signature.ShowsAtLineEnd();
    if (!GetDialogs().TimeSignature(m_pView->GetContextWindow(), request))
        return;
    m_pRecorder->Begin(kPropertiesStep);
    CTimeSignatureChunk::Change(signature, *m_pRecorder, request.numerator, request.denominator, !request.flag);
    m_pRecorder->End();
    RefreshPartSignatures();
    m_pPart->Relayout();
    RefreshIfStale();
}

void ScoreContext::ShowTrillProperties(CTrillChunkData& trill)
{
    STrillRequest request;
    request.value = trill.GetTrillValue();
    if (!GetDialogs().Trill(m_pView->GetContextWindow(), request))
        return;
    // Only the bits of a trill value are kept, so stray bits in the dialog's answer reach neither
    // the clicked trill nor the rest of the score.
    const int value = request.value & CTrillChunkData::kValueMask;
    if (request.applyToAll) {
        // No step is opened here around the score-wide change; only the change of the single trill
        // is wrapped in one.
        m_pScore->ApplyTrillValue(*m_pRecorder, value);
    } else {
        m_pRecorder->Begin(CTrillChunkData::kTrillPropertiesStep);
        trill.RecordTrillValue(*m_pRecorder, value);
        m_pRecorder->End();
    }
    m_pPart->Relayout();
    RefreshIfStale();
}

// Records the ratio, the visibility and the text of a tuplet as one step, with the visibility
// changes as nested steps inside it. The two scopes in the request are independent: hiding can
// reach the tuplets that follow, the text all tuplets the score matches.
void ScoreContext::ShowTupletProperties(CTupletChunkData& tuplet)
{
    STupletRequest request;
    request.number = tuplet.GetFirstNumber();
    request.inSpaceOf = tuplet.GetSecondNumber();
    // There is no stored flag for this: a colon in the present text, as in "3:2", means that the
    // ratio is shown.
    request.ratio = tuplet.GetText().Find(':') >= 0;
    request.hidden = tuplet.GetHiddenState();
    if (!GetDialogs().Tuplet(m_pView->GetContextWindow(), request))
        return;
    // Numbers below 2, including 0 and negative ones, become 1, so neither side of the ratio can
    // be zero.
    const int first = request.number < 2 ? 1 : request.number;
    const int second = request.inSpaceOf < 2 ? 1 : request.inSpaceOf;
    CString text;
    // For 3 in the space of 2 the text is "3:2" with the ratio shown and "3" without it.
    if (request.ratio)
        text.Format("%i:%i", first, second);
    else
        text.Format("%i", first);
    m_pRecorder->Begin(kPropertiesStep);
    tuplet.RecordRatio(*m_pRecorder, first, second, text);
    // With the subsequent scope the clicked tuplet is not touched, only the run after it.
    if (request.hideScope == STupletRequest::kHideSubsequent)
        HideFollowingTuplets(*m_pRecorder, tuplet, request.hidden);
    else
        SetTupletHidden(*m_pRecorder, tuplet, request.hidden);
    if (request.textScope == STupletRequest::kTextAllSymbols)
        m_pScore->ApplyTupletText(*m_pRecorder, first, second, text);
    m_pRecorder->End();
    m_pPart->Relayout();
    RefreshPartSignatures();
    m_pPart->Relayout();
    RefreshIfStale();
}

// False only for an invisible mark, which opens no dialog and lets the click go on to the tail.
// Cancel returns true because the dialog was shown.
bool ScoreContext::ShowTempoMarkProperties(CTempoMarkChunk& mark)
{
    if (!mark.IsVisible())
        return false;
    STempoRequest request;
    mark.GetTempoMark(request.beatUnit, request.dots, request.beatsPerMinute);
    if (!GetDialogs().Tempo(m_pView->GetContextWindow(), request))
        return true;
    m_pRecorder->Begin(kPropertiesTempoMarkStep);
    mark.Change(*m_pRecorder, request.beatUnit, request.dots, request.beatsPerMinute);
    m_pRecorder->End();
    m_pPart->Relayout();
    RefreshIfStale();
    return true;
}

// The MIDI model runs the edit itself and not the dialogs seam. Without a model nothing happens,
// yet the caller still counts the click as handled.
void ScoreContext::ShowProgramChangeProperties(CChunk& chunk)
{
    IMidiModel* midi = m_pScore->GetMidi();
    if (midi == nullptr)
        return;
    // The step has to be open before the edit, since the model records straight into it. If the
    // model reports no change, the step is cancelled and leaves no entry.
    m_pRecorder->Begin(kPropertiesStep);
    if (midi->EditChunkEvent(*m_pRecorder, chunk))
        m_pRecorder->End();
    else
        m_pRecorder->Cancel();
    // A repaint is requested here in place of the relayout that the other handlers do.
    Invalidate();
    RefreshIfStale();
}

} // namespace ov
