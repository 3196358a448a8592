#pragma once

// CMusicXmlVoicePlaces: where the notes of one part's measure element go,
// voice by voice. A voice of the file keeps one slot of a staff's measure
// for the whole measure, so that its notes follow one another in time and
// another voice never takes that slot where the voice happens to have no
// note. A voice whose notes move to the next staff up or down (a piano's
// right hand reaching into the bass) stays in the measure of its home
// staff, the staff most of its notes name, and those notes are written
// there with their heads on the staff the file gives: the voice keeps the
// times of its notes, and the staff it visits keeps its own voices. A
// voice with notes on two staves at one time is two voices sharing a
// number: each note stays on its staff.
//
// One object serves one import; Start begins each measure element of each
// part.

#include <QtCore/QtGlobal>

#include <map>
#include <utility>

namespace ov {

class COVXmlElement;
class CStaff;

class CMusicXmlVoicePlaces {
public:
    // Reads which staff (0-based, within the part) each voice moving
    // between staves of the measure element names most, and forgets the
    // slots of the measure before.
    void Start(const COVXmlElement& measure);
    // The staff index a note or rest of the voice written on staffIndex
    // goes to.
    int StaffFor(qint64 voice, int staffIndex) const;
    // The voice's slot in the staff's measure: the one it took before in
    // this measure, else voice - 1 unless out of 0 to 3 or another voice's,
    // else the first slot no voice holds; -1 when other voices hold all.
    int SlotFor(qint64 voice, const CStaff& staff);

private:
    static constexpr int kSlots = 4;

    std::map<qint64, int> m_homes;
    std::map<std::pair<const CStaff*, qint64>, int> m_slots;
};

} // namespace ov
