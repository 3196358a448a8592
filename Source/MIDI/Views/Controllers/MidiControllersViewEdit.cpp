// CMidiControllersView: strokes with the left button: velocities set along
// a line, tempo and controller events written, replaced and removed; each
// stroke one step of the model's recorder.

#include "MIDI/Views/Controllers/MidiControllersView.h"

#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/MidiRect.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/Controllers/GrCtControllerCmb.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "MIDI/Views/PianoRoll/MidiPianoRoll.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"

#include <QtWidgets/QWidget>

#include <algorithm>
#include <vector>

namespace ov {

namespace {

constexpr int kLaneMicrosecondsPerMinute = 60000000;
constexpr int kLaneStaffVoices = 4;
// "Tempo changed" to the console and the views.
constexpr LPARAM kLaneHintTempo = 14;

int ClampLaneUnit(int unit)
{
    return std::clamp(unit, 0, CMidiControllersView::kHighestValue);
}

bool IsLaneTempo(const CMidiTrackEvent& event)
{
    const auto* tempo = dynamic_cast<const CMidiTempo*>(&event);
    return tempo != nullptr && tempo->GetMetaType() == CMidiControllersView::kTempoMetaType;
}

} // namespace

void CMidiControllersView::UpdateDocument(LPARAM hint)
{
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr, hint, nullptr);
}

CMidiMeasureRect* CMidiControllersView::FindMeasureRect(CPoint p) const
{
    if (m_rows.empty())
        return nullptr;
    for (const auto& rect : m_rows.front()) {
        if (rect->left <= p.x && p.x <= rect->right && rect->top <= p.y && p.y <= rect->bottom)
            return rect.get();
    }
    return nullptr;
}

LONG CMidiControllersView::SystemOffset(const CMidiMeasureRect& rect, LONG tick)
{
    const CMidiSystem* system = rect.GetMeasure() != nullptr ? rect.GetMeasure()->GetSystem() : nullptr;
    // A rectangle of no width holds no edit.
    if (system == nullptr || rect.right <= rect.left)
        return -1;
    return static_cast<LONG>(static_cast<double>(tick - rect.left) / (rect.right - rect.left) *
                             system->GetLength());
}

void CMidiControllersView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_pChooser == nullptr)
        return;
    if (const QWidget* chooser = m_pChooser->GetSafeHwnd();
        chooser != nullptr && chooser->geometry().contains(point.x, point.y))
        return;
    if (m_nHotRowBorder >= 0 || m_nHotMeasureBorder >= 0 || GetTimeMode() != kTimeModeNotated) {
        CMidiViewBase::OnLButtonDown(nFlags, point);
        return;
    }
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    if (m_pTrack == nullptr || !m_pTrack->IsEditable() || recorder == nullptr)
        return;
    const CPoint p = ClientToModel(point);
    if (m_nLane == kLaneVelocity) {
        recorder->Begin(kVelocityStroke);
    } else if (m_nLane == kLaneTempo) {
        recorder->Begin(kTempoStroke);
        m_nPressRow = p.y;
        SetTempoAt(p);
        UpdateDocument(kLaneHintTempo);
    } else {
        recorder->Begin(kControllerStroke);
        SetControllerAt(p);
    }
    m_bDrawing = 1;
    m_lastPoint = point;
    SetCapture(this);
}

void CMidiControllersView::OnMouseMove(UINT nFlags, CPoint point)
{
    CMidiViewBase::OnMouseMove(nFlags, point);
    if (m_bDrawing == 0)
        return;
    CPoint cur = ClientToModel(point);
    CPoint prev = ClientToModel(m_lastPoint);
    if (m_nLane == kLaneVelocity) {
        DrawVelocityLine(prev, cur);
    } else if (m_nLane == kLaneTempo) {
        bool changed = false;
        if (cur.x > prev.x) {
            changed = DeleteTempoRange(prev, cur);
        } else if (cur.x < prev.x) {
            cur.y = m_nPressRow;
            prev.y = m_nPressRow;
            DeleteTempoRange(cur, prev);
            SetTempoAt(cur);
            changed = true;
        }
        if (changed) {
            UpdateDocument(kLaneHintTempo);
            UpdateDocument(0);
        }
    } else if (cur.x > prev.x) {
        DeleteControllerRange(prev, cur);
        SetControllerAt(cur);
    } else if (cur.x < prev.x) {
        DeleteControllerRange(cur, prev);
        SetControllerAt(prev);
    }
    m_lastPoint = point;
}

void CMidiControllersView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bDrawing == 0) {
        CMidiViewBase::OnLButtonUp(nFlags, point);
        return;
    }
    m_bDrawing = 0;
    ReleaseCapture();
    CMidi* model = GetMidi();
    if (COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr) {
        while (recorder->GetDepth() > 0)
            recorder->End();
    }
    UpdateDocument(0);
}

void CMidiControllersView::WriteController(COperationRecorder& recorder, CMidiMeasure& measure, LONG offset,
                                           int value, CMidiInstrument* instrument)
{
    const int controller = GetController();
    const CMidiSystem* system = measure.GetSystem();
    const LONG length = system != nullptr ? system->GetLength() : 0;
    for (CMidiTrackEvent* event : measure.GetEvents()) {
        if (event->GetTime() > length)
            break;
        auto* control = dynamic_cast<CMidiControlEvent*>(event);
        if (control != nullptr && control->GetController() == controller && event->GetTime() == offset) {
            control->SetControl(recorder, controller, value);
            return;
        }
    }
    CMidiControlEvent::Insert(recorder, measure, instrument, offset, controller, value);
}

void CMidiControllersView::SetControllerAt(CPoint p)
{
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    p.y = ClampLaneUnit(p.y);
    CMidiMeasureRect* rect = FindMeasureRect(p);
    CMidiMeasure* measure = rect != nullptr ? rect->GetMeasure() : nullptr;
    const CMidiSystem* system = measure != nullptr ? measure->GetSystem() : nullptr;
    if (recorder == nullptr || system == nullptr || system->GetMeasureCount() > 1 || m_pTrack == nullptr)
        return;
    const LONG offset = SystemOffset(*rect, p.x);
    if (offset < 0)
        return;
    int value = kHighestValue - p.y;
    if (GetController() >= 1 && GetController() < CMidiControlEvent::kFirstSevenBitController)
        value <<= 7;
    CMidiInstrument* instrument = m_pTrack->GetMainInstrument();
    if (CStaff* staff = m_pTrack->GetStaff()) {
        const CMidiPianoRoll* above = GetPianoRollPane();
        instrument = above != nullptr ? above->GetCurrentInstrument() : nullptr;
        if (instrument == nullptr) {
            for (int voice = 0; voice < kLaneStaffVoices; ++voice)
                WriteController(*recorder, *measure, offset, value, staff->GetVoiceInstrument(voice));
            model->UpdateChannelAllocation();
            UpdateDocument(0);
            return;
        }
    }
    WriteController(*recorder, *measure, offset, value, instrument);
    model->UpdateChannelAllocation();
    UpdateDocument(0);
}

void CMidiControllersView::SetTempoAt(CPoint p)
{
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    p.y = ClampLaneUnit(p.y);
    CMidiMeasureRect* rect = FindMeasureRect(p);
    CMidiMeasure* measure = rect != nullptr ? rect->GetMeasure() : nullptr;
    CMidiSystem* system = measure != nullptr ? measure->GetSystem() : nullptr;
    if (recorder == nullptr || system == nullptr || system->GetMeasureCount() > 1)
        return;
    const int tempo = kLaneMicrosecondsPerMinute / RowTempo(p.y);
    const LONG offset = p.x - rect->left;
    if (CMidiMeasure* first = system->GetFirstMeasure()) {
        for (CMidiTrackEvent* event : first->GetEvents()) {
            if (event->GetTime() > system->GetLength())
                break;
            if (IsLaneTempo(*event) && event->GetTime() == offset) {
                static_cast<CMidiTempo*>(event)->ChangeTempo(*recorder, tempo);
                UpdateDocument(0);
                return;
            }
        }
    }
    CMidiTempo::Insert(*recorder, *measure, offset, tempo);
    UpdateDocument(0);
}

bool CMidiControllersView::DeleteControllerRange(CPoint a, CPoint b)
{
    return DeleteRange(a, b, false);
}

bool CMidiControllersView::DeleteTempoRange(CPoint a, CPoint b)
{
    return DeleteRange(a, b, true);
}

bool CMidiControllersView::DeleteRange(CPoint a, CPoint b, bool tempo)
{
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    if (recorder == nullptr || m_rows.empty() || m_rows.front().empty())
        return false;
    a.y = ClampLaneUnit(a.y);
    b.y = ClampLaneUnit(b.y);
    const auto& rects = m_rows.front();
    const auto indexOf = [&rects](const CMidiMeasureRect* rect) {
        for (std::size_t index = 0; index < rects.size(); ++index) {
            if (rects[index].get() == rect)
                return static_cast<int>(index);
        }
        return -1;
    };
    const CMidiMeasureRect* rectA = FindMeasureRect(a);
    const CMidiMeasureRect* rectB = FindMeasureRect(b);
    const auto lengthOf = [](const CMidiMeasureRect& rect) {
        const CMidiSystem* system = rect.GetMeasure() != nullptr ? rect.GetMeasure()->GetSystem() : nullptr;
        return system != nullptr ? system->GetLength() : 0;
    };
    // A point in no rectangle gives the first rectangle's system length.
    const LONG fallback = lengthOf(*rects.front());
    const LONG start = rectA != nullptr ? SystemOffset(*rectA, a.x) : fallback;
    const LONG end = rectB != nullptr ? SystemOffset(*rectB, b.x) : fallback;
    // A rectangle of no width (a system of length 0) takes no edit.
    if (start < 0 || end < 0)
        return false;
    const int first = rectA != nullptr ? indexOf(rectA) : 0;
    const int last = rectB != nullptr ? indexOf(rectB) : static_cast<int>(rects.size()) - 1;
    bool deleted = false;
    for (int index = std::max(0, first); index <= last; ++index) {
        const CMidiMeasureRect& rect = *rects[static_cast<std::size_t>(index)];
        CMidiMeasure* measure = rect.GetMeasure();
        CMidiSystem* system = measure != nullptr ? measure->GetSystem() : nullptr;
        if (tempo && system != nullptr)
            measure = system->GetFirstMeasure();
        if (measure == nullptr)
            continue;
        const bool inA = rectA != nullptr && index == first;
        const bool inB = rectB != nullptr && index == last;
        // A deletion changes the event list: the scan starts again.
        for (bool again = true; again;) {
            again = false;
            for (CMidiTrackEvent* event : measure->GetEvents()) {
                const LONG time = event->GetTime();
                if (inB && time > end)
                    break;
                const auto* control = dynamic_cast<const CMidiControlEvent*>(event);
                const bool ours = tempo ? IsLaneTempo(*event)
                                        : control != nullptr && control->GetController() == GetController();
                if (!ours || (inA && (tempo ? time < start : time <= start)))
                    continue;
                event->Delete(*recorder);
                deleted = true;
                again = true;
                break;
            }
        }
    }
    return deleted;
}

void CMidiControllersView::DrawVelocityLine(CPoint a, CPoint b)
{
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    if (a.x == b.x || recorder == nullptr || m_rows.empty())
        return;
    if (b.x < a.x)
        std::swap(a, b);
    a.y = ClampLaneUnit(a.y);
    b.y = ClampLaneUnit(b.y);
    for (const auto& rect : m_rows.front()) {
        if (!(rect->left <= b.x && b.x <= rect->right && rect->top <= b.y && b.y <= rect->bottom))
            continue;
        for (const auto& item : rect->GetItems()) {
            const LONG x = item->left + rect->left;
            if (x + 1 < a.x || x >= b.x) {
                m_pHotRect = nullptr;
                continue;
            }
            m_pHotRect = item.get();
            auto* note = dynamic_cast<CMidiNote*>(item->GetEvent());
            if (note == nullptr || note->GetStatus() != CMidiTrackEvent::kNoteOn)
                continue;
            const int row = static_cast<int>(a.y + static_cast<LONG>(b.y - a.y) * (x + 1 - a.x) / (b.x - a.x));
            note->SetVelocity(*recorder, std::clamp(kHighestValue - row, 0, kHighestValue));
            item->top = row;
            Invalidate();
        }
    }
}

} // namespace ov
