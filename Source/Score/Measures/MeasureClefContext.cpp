// CMeasure: the clefs and the key signature in force, and the room they take
// at the start of a line.

#include "Score/Measures/Measure.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/MidiModel.h"
#include "Score/Score.h"

#include <algorithm>

namespace ov {

namespace {

// Document option 8254 "Clefs": 0 "in all systems.", 1 "in first system only."
constexpr UINT kClefsSetting = 8254;
constexpr int kClefsInFirstSystemOnly = 1;

// The naturals that cancel the previous key before this one: all of its
// accidentals when it is of the other kind, those beyond this key's count
// when it is of the same kind.
int CancellingNaturals(const CKeySignatureChunk& key, const CKeySignatureChunk* previous)
{
    // No previous key, or one without accidentals, leaves nothing to cancel.
    if (previous == nullptr || previous->GetCount() == 0)
        return 0;
    // Going from three flats to two sharps cancels all three flats, and going from three flats to
    // a key without accidentals does the same. The count test comes in here so that the kind
    // stored with an empty key has no say.
    if (previous->GetAccidentalKind() != key.GetAccidentalKind() || key.GetCount() == 0)
        return previous->GetCount();
    // From four sharps to one, 4 - 1 = 3 naturals are needed. From one sharp to four the
    // difference is -3, which the lower bound turns into 0.
    return std::max(0, previous->GetCount() - key.GetCount());
}

// Two keys without accidentals are equal whatever kind they carry. A null previous key is not
// equal to anything, so a key at the very beginning still counts as a change.
bool IsSameKey(const CKeySignatureChunk& key, const CKeySignatureChunk* previous)
{
    return previous != nullptr && previous->GetCount() == key.GetCount()
        && (key.GetCount() == 0 || previous->GetAccidentalKind() == key.GetAccidentalKind());
}

} // namespace

// The member and the clef's list of governed measures are two ends of one link and must change
// together. The old clef drops this measure before the new one takes it; null leaves the measure
// without a start clef.
void CMeasure::SetStartClef(CClefChunk* clef)
{
    if (clef == m_pStartClef)
        return;
    if (m_pStartClef != nullptr)
        m_pStartClef->RemoveGovernedMeasure(CClefChunk::kStartMeasures, *this);
    m_pStartClef = clef;
    if (clef != nullptr)
        clef->AddGovernedMeasure(CClefChunk::kStartMeasures, *this);
}

// The end clef has a list of its own, so a clef that holds from start to end of the measure lists
// it in both.
void CMeasure::SetEndClef(CClefChunk* clef)
{
    if (clef == m_pEndClef)
        return;
    if (m_pEndClef != nullptr)
        m_pEndClef->RemoveGovernedMeasure(CClefChunk::kEndMeasures, *this);
    m_pEndClef = clef;
    if (clef != nullptr)
        clef->AddGovernedMeasure(CClefChunk::kEndMeasures, *this);
}

// Cuts the links to this clef from both sides without choosing a successor: a member that pointed
// to it is null afterwards. The removals run even when neither member points to the clef.
void CMeasure::ForgetClef(CClefChunk& clef)
{
    if (m_pStartClef == &clef)
        m_pStartClef = nullptr;
    if (m_pEndClef == &clef)
        m_pEndClef = nullptr;
    clef.RemoveGovernedMeasure(CClefChunk::kStartMeasures, *this);
    clef.RemoveGovernedMeasure(CClefChunk::kEndMeasures, *this);
}

// The start clef is the fallback, and the last listed clef at or before the position replaces it.
// With clefs at 0 and 240, position 200 gives the first and 240 already gives the second. The
// result is null when there is neither a start clef nor a matching chunk.
CClefChunk* CMeasure::GetClefAt(int position) const
{
    CClefChunk* clef = m_pStartClef;
    for (CScoreObject* object : m_chunks) {
        auto* listed = AsClef(object);
        if (listed != nullptr && listed->GetPosition() <= position)
            clef = listed;
    }
    return clef;
}

// The tuning comes from the start clef alone; a clef change inside the measure is not considered.
// Without a tablature clef the default tuning for the staff's line count is used.
int CMeasure::GetTabPitch(int string, int fret) const
{
    if (m_pStartClef != nullptr && m_pStartClef->GetClefKind() == CClefChunk::kTablature)
        return m_pStartClef->GetTabStringPitch(string) + fret;
    return CClefChunk::GetDefaultTabStringPitch(GetParam(kLineCount), string) + fret;
}

// Looks for a clef chunk listed in this measure itself, whereas m_pStartClef may point to a clef
// that stands in an earlier measure.
CClefChunk* CMeasure::FindStartClefChunk() const
{
    for (CScoreObject* object : m_chunks) {
        auto* clef = AsClef(object);
        if (clef != nullptr && clef->GetPosition() == 0)
            return clef;
    }
    return nullptr;
}

// The template supplies just the clef kind. The return value is the new chunk, even if another
// clef at position 0 ends up as the start clef.
CClefChunk* CMeasure::CreateStartClef(const CClefChunk& clefTemplate, DWORD id)
{
    auto* created = new CClefChunk(id);
    // Kind and position are set before attaching, so the measure receives the chunk with its final
    // values.
    created->SetKindDirect(clefTemplate.GetClefKind());
    created->SetPositionDirect(0);
    created->AttachToMeasure(*this);
    SetStartClef(created);
    CClefChunk* last = created;
    // The clefs already in the measure have their say after the new one: a later listed clef at
    // position 0 takes over as start clef, and the last clef listed becomes the end clef.
    for (CScoreObject* object : m_chunks) {
        auto* clef = AsClef(object);
        if (clef == nullptr)
            continue;
        if (clef->GetPosition() == 0)
            SetStartClef(clef);
        last = clef;
    }
    SetEndClef(last);
    return created;
}

int CMeasure::GetStartClefWidth(int spacing) const
{
    if (m_pStartClef == nullptr)
        return 0;
    const CScore* score = GetScore();
    const IPropertiesOwner* settings = score != nullptr ? score->GetDocumentProperties() : nullptr;
    // With clefs in the first system only, a clef inherited from another measure takes no room,
    // but one that stands in this measure still does. Without a score or its properties the clef
    // gets its room.
    if (settings != nullptr && settings->GetOptionInt(kClefsSetting) == kClefsInFirstSystemOnly
        && m_pStartClef->GetMeasure() != this)
        return 0;
    // Three and a half spacings, multiplied before dividing to keep the half: a spacing of 7 gives
    // 49 / 2 = 24, where 7 / 2 first would give 21.
    return spacing * 7 / 2;
}

int CMeasure::GetKeySignatureWidth(int spacing, bool always) const
{
    if (m_pKeySignature == nullptr)
        return 0;
    // The forced width ignores the previous measure, so it has no room for cancelling naturals.
    if (always)
        return spacing * m_pKeySignature->GetCount() + spacing / 2;
    if (!StartsKeySignature())
        return 0;
    const CMeasure* previousMeasure = GetPrevious();
    const CKeySignatureChunk* previous = previousMeasure != nullptr ? previousMeasure->GetKeySignature() : nullptr;
    if (IsSameKey(*m_pKeySignature, previous))
        return 0;
    // At a spacing of 10, going from four sharps to one takes 10 * (1 + 3) + 5 = 45.
    return spacing * (m_pKeySignature->GetCount() + CancellingNaturals(*m_pKeySignature, previous)) + spacing / 2;
}

void CMeasure::SetKeySignatureInForce(CKeySignatureChunk* keySignature)
{
    if (keySignature == m_pKeySignature)
        return;
    // Leaving the old key comes before the member is overwritten, while the measure still knows
    // which key that is.
    LeaveKeySignature();
    m_pKeySignature = keySignature;
    if (keySignature != nullptr)
        keySignature->AppendMeasure(*this);
}

// A measure with no key signature is passed to the MIDI model as key 0.
void CMeasure::UpdateMidiKey()
{
    if (GetMidiObject() == nullptr)
        return;
    const CScore* score = GetScore();
    if (IMidiModel* midi = score != nullptr ? score->GetMidi() : nullptr)
        midi->SetMeasureKey(*this, m_pKeySignature != nullptr ? m_pKeySignature->GetMidiKey() : 0);
}

void CMeasure::ForgetKeySignature(CKeySignatureChunk& keySignature)
{
    if (m_pKeySignature == &keySignature)
        m_pKeySignature = nullptr;
    // Many measures can use a key, but just its owner releases it as a child. The key is used once
    // more after that, so it must outlive the release.
    if (keySignature.GetOwner() == this)
        ReleaseChild(keySignature);
    keySignature.RemoveMeasure(*this);
}

} // namespace ov
