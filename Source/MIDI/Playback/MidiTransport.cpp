/*
 * Holds where playback stands and which stretch is played, and converts between model ticks and
 * performance ticks. Both conversions find an entry of the part's play order and shift the tick by
 * the difference between the entry's start and its system's start; PlayOrderOf supplies the order,
 * and scrub mode bypasses it so that the ticks pass unchanged. Reset derives the range from the
 * model, then has SetPlayPosition fill the positions and ends of the parts before the player is
 * reset and the listeners are told. The console notifiers are shared by all transports.
 */
#include "MIDI/Playback/MidiTransport.h"

#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Playback/MidiFlatIterator.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Playback/MidiPlayer.h"
#include "MIDI/Playback/SharedPlayState.h"
#include "Mac/MacMFC/Document/Document.h"
#include "QtKit/Console/MiniConsoleHost.h"
#include "QtKit/Console/OVMiniConsole.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/PlayOrder.h"

#include <algorithm>
#include <limits>

namespace ov {

namespace {

std::function<void(CMidi&, int)>& ConsoleNotifier()
{
    // A function-local static is built on first use, so a notifier can be installed at any point
    // of start-up. It is empty until then, which is why callers test it before the call.
    static std::function<void(CMidi&, int)> notifier;
    return notifier;
}

std::function<void(CMidi&)>& ConsolePositionNotifier()
{
    static std::function<void(CMidi&)> notifier;
    return notifier;
}

// The model tick of a performance tick along the order (0 where the entry
// has no system).
int ModelTickAlong(const CPlayOrder& order, int performanceTick)
{
    const int entry = order.EntryAt(performanceTick);
    const CMidiSystem* system = entry >= 0 ? order.GetMidiSystem(entry) : nullptr;
    if (system == nullptr)
        return 0;
    // The distance into the entry is kept and moved to the system's place in the score: with an
    // entry starting at 1920 and its system at 960, performance tick 2000 becomes 2000 + 960 -
    // 1920 = 1040.
    return static_cast<int>(performanceTick + system->GetStartTick() - order.GetStartTick(entry));
}

// The performance tick of a model tick of the part in the first occurrence
// of its column, searching the neighbours when asked; -1 when not played.
LONG PerformanceTickAlong(const CMidiPart& part, const CPlayOrder& order, int modelTick, bool search)
{
    const CMidiSystem* system = part.FindSystem(modelTick, false);
    if (system == nullptr)
        return -1;
    const int entry = order.FindEntry(system->GetScoreSystem(), search, search);
    if (entry < 0)
        return -1;
    // With searching on, the entry may belong to a neighbouring system, so the start subtracted
    // below is taken from the entry's own system. For a system at 960 first played at 1920, model
    // tick 1000 gives 1000 + 1920 - 960 = 1960.
    const CMidiSystem* entrySystem = order.GetMidiSystem(entry);
    const LONG systemStart = entrySystem != nullptr ? entrySystem->GetStartTick() : system->GetStartTick();
    return modelTick + order.GetStartTick(entry) - systemStart;
}

int ClampToInt(LONG value)
{
    // The lower bound also turns the -1 of an unplayed tick into 0, so callers of the mapping get
    // the start of the piece instead of a negative tick.
    return static_cast<int>(std::clamp<LONG>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace

CMidiTransport::CMidiTransport(CMidi* model) : m_pModel(model), m_pTempo(std::make_unique<CMidiTempo>(-1, -1))
{
    // Reset returns at once without a model. With one it also notifies the consoles and views, so
    // they are called while the transport is still being constructed.
    Reset();
    if (CMidiInstrumentList* instruments = m_pModel != nullptr ? m_pModel->GetInstrumentList() : nullptr)
        instruments->UpdateAllocation();
}

// Defined here, where the player and tempo types are complete, because the header only declares
// them and their unique_ptr members need the full types to delete them.
CMidiTransport::~CMidiTransport() = default;

CMidiPlayer& CMidiTransport::CreatePlayer()
{
    if (m_pPlayer == nullptr)
        m_pPlayer = std::make_unique<CMidiPlayer>(*this);
    return *m_pPlayer;
}

bool CMidiTransport::IsPlaying() const
{
    const CMidiPlayback* playback = CMidiPlayback::GetExisting();
    // A running engine alone is not enough, since the controller may be playing another model's
    // transport.
    return playback != nullptr && playback->GetTransport() == this && playback->IsEngineRunning();
}

int CMidiTransport::GetTempo() const
{
    return m_pTempo->GetTempo();
}

void CMidiTransport::TakePartPosition(int partIndex, int tick)
{
    // The list gets its size in SetPlayPosition, so a part added since then is ignored until the
    // next call of that. Passing this test also proves the list non-empty for front() below.
    if (partIndex < 0 || partIndex >= static_cast<int>(m_partPositions.size()))
        return;
    m_partPositions[static_cast<std::size_t>(partIndex)] = tick;
    if (partIndex == 0 || m_partPositions.front() < 0)
        m_position = tick;
}

CDocument* CMidiTransport::GetDocument() const
{
    return m_pModel != nullptr ? dynamic_cast<CDocument*>(m_pModel->GetDocument()) : nullptr;
}

void CMidiTransport::SetConsoleNotifier(std::function<void(CMidi&, int)> notifier)
{
    // One notifier serves every transport: installing another replaces it, and an empty function
    // turns the notification off.
    ConsoleNotifier() = std::move(notifier);
}

void CMidiTransport::SetConsolePositionNotifier(std::function<void(CMidi&)> notifier)
{
    ConsolePositionNotifier() = std::move(notifier);
}

void CMidiTransport::NotifyMidiConsolePosition() const
{
    if (m_pModel != nullptr && ConsolePositionNotifier())
        ConsolePositionNotifier()(*m_pModel);
}

void CMidiTransport::NotifyMidiConsole(int hint) const
{
    if (m_pModel != nullptr && ConsoleNotifier())
        ConsoleNotifier()(*m_pModel, hint);
}

void CMidiTransport::NotifyPositionReset() const
{
    if (m_pModel == nullptr)
        return;
    IMiniConsoleHost* host = GetMiniConsoleHost();
    auto* document = dynamic_cast<IMiniConsoleDocument*>(m_pModel->GetDocument());
    // The mini console, the MIDI console and the views are told independently, so a missing host
    // or a document of another kind does not keep the others from hearing.
    if (host != nullptr && document != nullptr)
        COVMiniConsole::OnPlaybackUpdate(host->GetMiniConsole(), document, kConsolePositionHint);
    NotifyMidiConsole(kConsolePositionHint);
    if (CDocument* framework = GetDocument())
        framework->UpdateAllViews(nullptr, kHintPositionReset, nullptr);
}

const CPlayOrder* CMidiTransport::PlayOrderOf(int partIndex, std::unique_ptr<CPlayOrder>& holder) const
{
    if (m_pModel == nullptr || partIndex < 0 || partIndex >= m_pModel->GetPartCount())
        return nullptr;
    // While the player walks an order, that one is used, so the mapping agrees with what is being
    // played. The result is borrowed from the iterator and holder stays empty.
    if (m_pPlayer != nullptr && m_pPlayer->GetIterator() != nullptr) {
        if (const CPlayOrder* walked = m_pPlayer->GetIterator()->GetPlayOrder(partIndex))
            return walked;
    }
    // The returned pointer is only good while the caller's holder lives, so holder has to be
    // declared outside the use of the result.
    holder = m_pModel->GetPart(partIndex)->BuildPlayOrder();
    return holder.get();
}

int CMidiTransport::ToPerformanceTick(int partIndex, int modelTick) const
{
    if (modelTick < 0)
        return 0;
    std::unique_ptr<CPlayOrder> holder;
    const CPlayOrder* order = m_bScrub ? nullptr : PlayOrderOf(partIndex, holder);
    if (order == nullptr)
        return modelTick;
    // Searching is on here, so a tick in a column the order skips is mapped through a neighbouring
    // one; FirstOccurrenceTick searches no neighbours and yields 0 for it.
    return ClampToInt(PerformanceTickAlong(*m_pModel->GetPart(partIndex), *order, modelTick, true));
}

int CMidiTransport::ToModelTick(int partIndex, int performanceTick) const
{
    std::unique_ptr<CPlayOrder> holder;
    const CPlayOrder* order = m_bScrub ? nullptr : PlayOrderOf(partIndex, holder);
    return order != nullptr ? ModelTickAlong(*order, performanceTick) : performanceTick;
}

int CMidiTransport::FirstOccurrenceTick(int modelTick) const
{
    std::unique_ptr<CPlayOrder> holder;
    const CPlayOrder* order = m_bScrub ? nullptr : PlayOrderOf(0, holder);
    if (order == nullptr)
        return modelTick;
    return ClampToInt(PerformanceTickAlong(*m_pModel->GetPart(0), *order, modelTick, false));
}

void CMidiTransport::SetPlayPosition(int performanceTick, bool withEnds)
{
    // This value lasts only when there are no parts; otherwise part 0's model tick replaces it
    // after the loop.
    m_position = performanceTick;
    const int parts = m_pModel != nullptr ? m_pModel->GetPartCount() : 0;
    // The lists only grow, and new slots hold -1, meaning no position or end yet.
    if (static_cast<int>(m_partPositions.size()) < parts)
        m_partPositions.resize(static_cast<std::size_t>(parts), -1);
    if (static_cast<int>(m_partEnds.size()) < parts)
        m_partEnds.resize(static_cast<std::size_t>(parts), -1);
    for (int index = 0; index < parts; ++index) {
        std::unique_ptr<CPlayOrder> holder;
        const CPlayOrder* order = m_bScrub ? nullptr : PlayOrderOf(index, holder);
        if (withEnds) {
            const LONG length = order != nullptr ? order->GetTotalLength() : m_pModel->GetPart(index)->GetEndTick();
            // Ends are stored one past the length, so a part of 1920 ticks holds 1921;
            // GetPerformanceEnd takes the 1 off again. Without withEnds the earlier ends stay.
            m_partEnds[static_cast<std::size_t>(index)] = ClampToInt(length) + 1;
        }
        m_partPositions[static_cast<std::size_t>(index)] =
            order != nullptr ? ModelTickAlong(*order, performanceTick) : performanceTick;
    }
    if (parts > 0)
        m_position = m_partPositions.front();
    // Unlike m_position, this keeps the performance tick, and the shared play state receives the
    // same value.
    m_playPosition = performanceTick;
    GetSharedPlayState().playPosition = m_playPosition;
}

void CMidiTransport::SetPlayPositionFromModel(int modelTick, bool withEnds)
{
    SetPlayPosition(ToPerformanceTick(0, modelTick), withEnds);
}

int CMidiTransport::GetPerformanceEnd() const
{
    // Starting from 0 lets an unset end drop out: its -1 becomes -2 and loses the comparison.
    int end = 0;
    for (int partEnd : m_partEnds)
        end = std::max(end, partEnd - 1);
    return end;
}

int CMidiTransport::SelectedMeasuresStart() const
{
    if (m_pModel == nullptr || m_pModel->GetScore() == nullptr)
        return -1;
    int earliest = -1;
    for (int partIndex = 0; partIndex < m_pModel->GetPartCount(); ++partIndex) {
        const CMidiPart& part = *m_pModel->GetPart(partIndex);
        if (part.GetScorePart() == nullptr)
            continue;
        for (int trackIndex = 0; trackIndex < part.GetTrackCount(); ++trackIndex) {
            const CMidiTrack& track = *part.GetTrack(trackIndex);
            if (track.GetStaff() == nullptr)
                continue;
            for (const CMidiMeasure* measure = track.GetFirstMeasure(); measure != nullptr;
                 measure = measure->GetNext()) {
                const CMeasure* scoreMeasure = measure->GetScoreMeasure();
                if (scoreMeasure == nullptr || !scoreMeasure->IsSelected() || measure->GetSystem() == nullptr)
                    continue;
                const int start = static_cast<int>(measure->GetSystem()->GetStartTick());
                if (earliest < 0 || start < earliest)
                    earliest = start;
                // Only the first selected measure of each track counts; this relies on start ticks
                // rising along the track.
                break;
            }
        }
    }
    return earliest;
}

void CMidiTransport::Reset()
{
    if (m_pModel == nullptr)
        return;
    m_rangeStart = m_pModel->GetPlayRangeStart();
    // A start of 0 is folded into -1, so a negative m_rangeStart means no explicit start.
    if (m_rangeStart < 1)
        m_rangeStart = -1;
    m_rangeEnd = m_pModel->GetPlayRangeEnd();
    if (m_pModel->IsWholePiece()) {
        m_stopTick = -1;
        m_rangeEnd = -1;
    } else if (m_rangeEnd < 0) {
        m_stopTick = 0;
    } else {
        // m_rangeEnd stays a model tick while m_stopTick is a performance tick, so the two differ
        // once repeats come before the end.
        m_stopTick = FirstOccurrenceTick(m_rangeEnd);
    }
    const int selected = SelectedMeasuresStart();
    // A selection can only move the start later: with a range start of 960, a selection at 1920
    // wins and one at 480 is ignored. No selection gives -1, which never passes.
    if (selected > m_rangeStart)
        m_rangeStart = selected;

    SetPlayPosition(m_rangeStart < 0 ? 0 : FirstOccurrenceTick(m_rangeStart), true);
    if (m_pPlayer != nullptr)
        m_pPlayer->Reset();
    // Cleared first because the loop runs only while it is null; it then stops at the first part
    // that has a system.
    m_pCurrentSystem = nullptr;
    for (int index = 0; index < m_pModel->GetPartCount() && m_pCurrentSystem == nullptr; ++index)
        m_pCurrentSystem = m_pModel->GetPart(index)->GetFirstSystem();
    m_extraSystems = 0;
    m_bAtStart = true;
    // Sent last, so listeners that read the transport find the new range, position and current
    // system.
    NotifyPositionReset();
}

} // namespace ov
