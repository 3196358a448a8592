// CMidi: the document and the score behind the model, the tempo event, the
// drum part, the device volumes and the instrument locks.

#include "MIDI/Model/Midi.h"

#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/ScoreMirror/MidiEventSync.h"
#include "MIDI/ScoreMirror/MidiScoreBuild.h"
#include "Score/Score.h"
#include "Score/ScoreDocument.h"

namespace ov {

namespace {

constexpr int kDefaultQuarterBpm = 100;

// Guards the volume arrays: the getters answer 0 for an index outside them and the setters ignore
// it.
bool IsDeviceIndex(int device)
{
    return device >= 0 && device < IMidiModel::kDeviceCount;
}

} // namespace

CScore* CMidi::GetScore() const
{
    return GetScorePartner<CScore>();
}

// The document's list comes before the model's own, which serves a model without a document or
// with one that has no list. The result may be null if neither exists.
CMidiInstrumentList* CMidi::GetInstrumentList() const
{
    if (m_pDocument != nullptr && m_pDocument->GetInstrumentList() != nullptr)
        return m_pDocument->GetInstrumentList();
    return m_pOwnInstruments.get();
}

// A null list is allowed and just drops the old one; otherwise the list is told its model after it
// has been taken over.
void CMidi::SetOwnInstrumentList(std::unique_ptr<CMidiInstrumentList> list)
{
    m_pOwnInstruments = std::move(list);
    if (m_pOwnInstruments != nullptr)
        m_pOwnInstruments->SetModel(this);
}

COperationRecorder* CMidi::GetRecorder() const
{
    return m_pDocument != nullptr ? m_pDocument->GetRecorder() : nullptr;
}

LONG* CMidi::GetIdCounter() const
{
    return m_pDocument != nullptr ? &m_pDocument->GetIdCounter() : nullptr;
}

// Counts up first and returns the new value: a counter at 41 becomes 42 and 42 is the id. Without
// a document the answer is 0 each time, so such ids are not unique.
LONG CMidi::NewId()
{
    LONG* counter = GetIdCounter();
    return counter != nullptr ? ++*counter : 0;
}

// Links the model to a score and builds its parts anew from it. A null score only undoes the link
// and leaves the parts as they are.
void CMidi::AttachScore(CScore* score)
{
    StopPlayback();
    // Both the remembered score and the linked object must match; if only one does, the link is
    // made again.
    if (score == m_pAttachedScore && GetScoreObject() == score)
        return;
    LinkScoreObject(score);
    m_pAttachedScore = score;
    if (score == nullptr)
        return;
    StopPlayback();
    // Set before the build, so that NewId counts in this document. A score whose document is no
    // IMidiDocument leaves the former one in place.
    if (auto* document = dynamic_cast<IMidiDocument*>(score->GetDocument()))
        m_pDocument = document;
    RemoveAllParts();
    m_division = kScoreDivision;
    score->LinkMidi(*this, true);
    score->PassDeviceVolumes(*this);

    // Must be on before the build, since calls such as AttachChunk do nothing while
    // synchronisation is off.
    SetMidiSyncEnabled(true);
    BuildMidiFromScore(*score, *this);
    // Comes after the build because it reaches the instruments through the tracks' notes, which
    // did not exist before.
    SetAllInstrumentsLocked(m_bAllLocked);
}

void CMidi::ResetForDocument(IMidiDocument* document)
{
    StopPlayback();
    // Set before EnsureTempoEvent, whose new event may take its id from this document.
    m_pDocument = document;
    // Takes the front part each time, as the list shrinks with every removal.
    while (!m_parts.empty())
        RemovePart(*m_parts.front(), true);
    EnsureTempoEvent();
    m_division = kScoreDivision;
}

void CMidi::RelayoutScore()
{
    if (CScore* score = GetScore())
        score->Relayout(nullptr);
}

// Makes the tempo event if there is none and brings it to tick 0 in the first measure of the first
// track. Without a score it is made but not moved; without a first measure it stays unplaced. It
// can be called repeatedly.
void CMidi::EnsureTempoEvent()
{
    CScore* score = GetScore();
    if (m_pTempo == nullptr) {
        const int quarterBpm = score != nullptr ? score->GetDefaultQuarterTempo() : kDefaultQuarterBpm;
        m_pTempo = new CMidiTempo(NewId(), CMidiTempo::TempoOfQuarterBpm(quarterBpm), this);
    }
    if (score == nullptr)
        return;
    const CMidiTrack* conductor = GetFirstTrack();
    CMidiMeasure* first = conductor != nullptr ? conductor->GetFirstMeasure() : nullptr;
    CMidiMeasure* holder = m_pTempo->GetMeasure();
    // Only taken out, not deleted, since m_pTempo goes on pointing to it.
    if (holder != nullptr && holder != first)
        holder->RemoveEvent(*m_pTempo, false);
    m_pTempo->SetTimes(0, 0);
    if (first == nullptr)
        return;
    // An event already in this measure is just put in its place again; AddEvent is for one that
    // comes from elsewhere.
    if (m_pTempo->GetMeasure() == first)
        first->PlaceEvent(*m_pTempo, nullptr);
    else
        first->AddEvent(*m_pTempo);
}

// Finds the last tempo event strictly before the tick. With tempo events at 0 and 960, tick 960
// gives the one at 0, tick 961 the one at 960, and tick 0 gives null. The walk stops at the first
// event at or after the tick, so it relies on events standing in time order.
CMidiTrackEvent* CMidi::GetTempoEventAt(LONG tick) const
{
    const CMidiTrack* conductor = GetFirstTrack();
    CMidiTrackEvent* found = nullptr;
    for (const CMidiMeasure* measure = conductor != nullptr ? conductor->GetFirstMeasure() : nullptr;
         measure != nullptr; measure = measure->GetNext()) {
        for (CMidiTrackEvent* event : measure->GetEvents()) {
            if (event->GetAbsoluteTime() >= tick)
                return found;
            if (event->GetStatus() == CMidiTrackEvent::kMeta && event->GetSubType() == CMidiTrackEvent::kMetaTempo)
                found = event;
        }
    }
    return found;
}

int CMidi::GetTempo() const
{
    return m_pTempo != nullptr ? m_pTempo->GetTempo() : kDefaultTempo;
}

void CMidi::SetQuarterTempo(int quarterTempo)
{
    // Guarantees that m_pTempo is set, even without a score.
    EnsureTempoEvent();
    m_pTempo->SetTempo(CMidiTempo::TempoOfQuarterBpm(quarterTempo));
}

// Leaves a drum track in the given part at most. The others lose theirs first; null takes it from
// every part.
void CMidi::SetDrumPart(CMidiPart* part)
{
    for (const std::unique_ptr<CMidiPart>& other : m_parts) {
        if (other.get() != part && other->GetDrumTrackIfAny() != nullptr)
            other->RemoveDrumTrack();
    }
    // Called for its effect, not its result: unlike GetDrumTrackIfAny above, it is there to give
    // the part its drum track.
    if (part != nullptr)
        part->GetDrumTrack();
}

int CMidi::GetDeviceVolumeLeft(int device) const
{
    return IsDeviceIndex(device) ? m_volumeLeft[static_cast<std::size_t>(device)] : 0;
}

int CMidi::GetDeviceVolumeRight(int device) const
{
    return IsDeviceIndex(device) ? m_volumeRight[static_cast<std::size_t>(device)] : 0;
}

void CMidi::SetDeviceVolumeLeft(int value, int device)
{
    if (IsDeviceIndex(device))
        m_volumeLeft[static_cast<std::size_t>(device)] = value;
}

void CMidi::SetDeviceVolumeRight(int value, int device)
{
    if (IsDeviceIndex(device))
        m_volumeRight[static_cast<std::size_t>(device)] = value;
}

// The flag is kept as well, because LockNoteInstrument locks instruments for new notes only while
// it is set. An instrument used by several tracks is simply set more than once.
void CMidi::SetAllInstrumentsLocked(bool locked)
{
    m_bAllLocked = locked;
    for (const std::unique_ptr<CMidiPart>& part : m_parts) {
        for (int index = 0; index < part->GetTrackCount(); ++index) {
            for (const auto& [instrument, count] : part->GetTrack(index)->GetNoteUses())
                instrument->SetLocked(locked);
        }
    }
}

} // namespace ov
