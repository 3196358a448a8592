/*
 * Decides, for one measure element at a time, which staff and which of four slots the notes of a
 * voice go to. Start walks the element once with a running time position, counting notes per voice
 * and staff and collecting the time they take, and fills m_homes from that. StaffFor then only
 * looks up homes, while SlotFor hands out slots in the order it is asked and remembers them in
 * m_slots. Start has to run before each measure element, because both maps hold for that one only.
 */
#include "IO/MusicXML_Import/MusicXmlVoicePlaces.h"

#include "IO/MusicXML_Import/MusicXmlMeasureReach.h"
#include "IO/MusicXML_Import/MusicXmlValues.h"
#include "IO/Xml/OVXmlNodes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

// A note element's voice, staff index, duration and whether it takes time.
struct TPlacesNote {
    qint64 voice = 1;
    int staffIndex = 0;
    qint64 duration = 0;
    bool takesTime = true;
};

// Without a voice or staff child a note counts as voice 1 on staff index 0; a staff number below 1
// falls back to index 0 too.
TPlacesNote ReadPlacesNote(const COVXmlElement& note)
{
    TPlacesNote read;
    for (const COVXmlElement* child = note.GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        if (XmlNameIs(*child, "voice")) {
            read.voice = XmlLeadingInteger(child->GetText());
        } else if (XmlNameIs(*child, "staff")) {
            const qint64 number = XmlLeadingInteger(child->GetText());
            read.staffIndex = number >= 1 && number <= kXmlNumberLimit ? static_cast<int>(number - 1) : 0;
        } else if (XmlNameIs(*child, "duration")) {
            read.duration = std::max<qint64>(0, XmlLeadingInteger(child->GetText()));
        } else if (XmlNameIs(*child, "chord") || XmlNameIs(*child, "grace")) {
            read.takesTime = false;
        }
    }
    return read;
}

// Whether stretches (staff index, start and end) on two staves overlap:
// notes on two staves at one time are two voices sharing a number.
bool SharesTimeOnTwoStaves(std::vector<std::pair<int, std::pair<qint64, qint64>>> stretches)
{
    // In order of start, only the furthest end per staff matters. Staff 0 taking 0 to 4 and staff
    // 1 starting at 4 do not overlap, as 4 > 4 fails; a start at 2 does.
    std::sort(stretches.begin(), stretches.end(),
              [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
    // The furthest end reached on each staff so far.
    std::map<int, qint64> reached;
    for (const auto& stretch : stretches) {
        for (const auto& staff : reached) {
            if (staff.first != stretch.first && staff.second > stretch.second.first)
                return true;
        }
        qint64& end = reached[stretch.first];
        end = std::max(end, stretch.second.second);
    }
    return false;
}

} // namespace

void CMusicXmlVoicePlaces::Start(const COVXmlElement& measure)
{
    m_homes.clear();
    m_slots.clear();
    // Per voice: the notes on each staff, and the stretches of time the
    // notes on each staff take.
    std::map<qint64, std::map<int, int>> counts;
    std::map<qint64, std::vector<std::pair<int, std::pair<qint64, qint64>>>> spans;
    qint64 d = 0;
    for (const COVXmlElement* child = measure.GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        if (XmlNameIs(*child, "backup")) {
            d = MusicXmlBackFrom(d, *child);
        } else if (XmlNameIs(*child, "forward")) {
            d = std::min<qint64>(d + ReadPlacesNote(*child).duration, kXmlNumberLimit);
        } else if (XmlNameIs(*child, "note")) {
            const TPlacesNote note = ReadPlacesNote(*child);
            ++counts[note.voice][note.staffIndex];
            // Chord and grace notes count towards the home staff but leave the position alone, so
            // a chord spread over two staves is not taken for an overlap.
            if (!note.takesTime)
                continue;
            const qint64 end = std::min<qint64>(d + note.duration, kXmlNumberLimit);
            if (end > d)
                spans[note.voice].push_back({ note.staffIndex, { d, end } });
            d = end;
        }
    }
    for (const auto& voice : counts) {
        // A voice on a single staff needs no home, since StaffFor falls back to the staff given.
        if (voice.second.size() < 2)
            continue;
        if (SharesTimeOnTwoStaves(spans[voice.first]))
            continue;
        // The staff named most is the home, the first such staff on a tie.
        const auto most = std::max_element(voice.second.begin(), voice.second.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        m_homes[voice.first] = most->first;
    }
}

int CMusicXmlVoicePlaces::StaffFor(qint64 voice, int staffIndex) const
{
    const auto home = m_homes.find(voice);
    // Only a note exactly one staff from home moves there: with home 0, a note on index 2 stays on
    // 2.
    return home != m_homes.end() && std::abs(home->second - staffIndex) == 1 ? home->second : staffIndex;
}

int CMusicXmlVoicePlaces::SlotFor(qint64 voice, const CStaff& staff)
{
    const auto known = m_slots.find({ &staff, voice });
    if (known != m_slots.end())
        return known->second;
    bool held[kSlots] = {};
    for (const auto& slot : m_slots) {
        if (slot.first.first == &staff)
            held[slot.second] = true;
    }
    // Voice 5 has no slot of its own number and takes the first free one. If it comes first it
    // gets slot 0, and voice 1 then gets slot 1.
    int slot = voice >= 1 && voice <= kSlots && !held[voice - 1] ? static_cast<int>(voice) - 1 : -1;
    for (int free = 0; free < kSlots && slot < 0; ++free) {
        if (!held[free])
            slot = free;
    }
    if (slot >= 0)
        m_slots[{ &staff, voice }] = slot;
    return slot;
}

} // namespace ov
