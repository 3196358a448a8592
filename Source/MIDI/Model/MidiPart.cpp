// CMidiPart: life, the score part, the caption, styles and the edits that
// pass to every track.

#include "MIDI/Model/MidiPart.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Parts/Part.h"

namespace ov {

namespace {

// Handles the part as a whole: its teardown, its link to the score part, its caption, and the
// edits it hands down to its tracks. Style changes go to the part's own group first and then to
// each track, while ReapplyStyles and SortEvents only pass through. The constants are the string
// ids GetCaption picks from, by short or long form and by whether there is a name.
constexpr UINT kCaptionShort = 24758;
constexpr UINT kCaptionShortNamed = 24759;
constexpr UINT kCaptionLong = 24760;
constexpr UINT kCaptionLongNamed = 24761;

} // namespace

CMidiPart::CMidiPart(CMidi& model, LONG id) : CMidiRangeSelectionObject(id), m_model(model) {}

CMidiPart::~CMidiPart()
{
    // The raw pointers go first, so that neither the drum track pointer nor the queue refers to
    // deleted objects while tracks and systems are destroyed.
    m_pDrumTrack = nullptr;
    ClearChangedMeasures();
    // Cleared by hand so that the tracks go before the systems; left to member destruction, they
    // would go after them.
    m_tracks.clear();
    DeleteAllSystems();
}

CPart* CMidiPart::GetScorePart() const
{
    return GetScorePartner<CPart>();
}

void CMidiPart::UpdateScorePart()
{
    if (CPart* part = GetScorePart())
        part->Relayout();
}

CString CMidiPart::GetCaption(bool shortForm) const
{
    const CPart* scorePart = GetScorePart();
    // The name of a linked score part counts even when it is empty: m_name is then not consulted
    // and the caption shows the number alone.
    const CString name = scorePart != nullptr ? scorePart->GetName() : m_name;
    const auto number = static_cast<unsigned>(m_index + 1);
    CString caption;
    if (name.IsEmpty())
        caption.Format(shortForm ? kCaptionShort : kCaptionLong, number);
    else
        caption.Format(shortForm ? kCaptionShortNamed : kCaptionLongNamed, number, static_cast<LPCSTR>(name));
    return caption;
}

void CMidiPart::StopModelPlayback()
{
    m_model.StopPlayback();
}

bool CMidiPart::HasMarkedContent() const
{
    if (IsMarked())
        return true;
    for (const std::unique_ptr<CMidiTrack>& track : m_tracks) {
        if (track->HasMarkedContent())
            return true;
    }
    return false;
}

void CMidiPart::AddStyle(const std::shared_ptr<CMidiStyle>& style)
{
    m_styles.AddStyle(style);
    for (const std::unique_ptr<CMidiTrack>& track : m_tracks)
        track->AddStyle(style);
}

void CMidiPart::RemoveStyle(int kind)
{
    m_styles.RemoveStyle(kind);
    for (const std::unique_ptr<CMidiTrack>& track : m_tracks)
        track->RemoveStyle(kind);
}

void CMidiPart::ReapplyStyles()
{
    for (const std::unique_ptr<CMidiTrack>& track : m_tracks)
        track->ReapplyStyles();
}

void CMidiPart::ApplyDivision(int oldDivision, int /*newDivision*/)
{
    // The start ticks are recomputed, from the first system on, before any track converts from the
    // old division.
    if (m_pFirstSystem != nullptr)
        m_pFirstSystem->RecomputeStartTicks();
    for (const std::unique_ptr<CMidiTrack>& track : m_tracks)
        track->ApplyDivision(oldDivision);
}

void CMidiPart::SortEvents(int which)
{
    for (const std::unique_ptr<CMidiTrack>& track : m_tracks)
        track->SortEvents(which);
}

void CMidiPart::MarkRange(LONG start, LONG end, DWORD channelMask)
{
    StoreRangeWithin(start, end, GetEndTick());
    Mark();
    // The tracks get the stored range instead of the arguments, so they mark the same range the
    // part has kept.
    for (const std::unique_ptr<CMidiTrack>& track : m_tracks)
        track->MarkRange(GetRangeStart(), GetRangeEnd(), channelMask);
}

void CMidiPart::ForEachChild(const std::function<void(CMidiRangeSelectionObject&)>& visit)
{
    for (const std::unique_ptr<CMidiTrack>& track : m_tracks)
        visit(*track);
}

} // namespace ov
