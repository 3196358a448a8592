// CMidiPortSetup: automatic channel allocation. Drum instruments go to drum
// channels, the others to the remaining channels of the enabled ports;
// locked instruments keep what they hold, and when channels run short the
// instruments share them in the most detailed grouping that fits.

#include "MIDI/Playback/MidiPortSetup.h"

#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/Model/Midi.h"
#include "Score/Staves/Staff.h"

#include <algorithm>
#include <map>
#include <set>

namespace ov {

namespace {

using AllocPosition = std::pair<int, int>; // (slot, channel)
using AllocHeld = std::multiset<AllocPosition>;
using AllocGrouping = std::multimap<std::pair<int, int>, CMidiInstrument*>;

// Zero-based, so this is MIDI channel 10, the General MIDI percussion channel. It is used just as
// the fallback in CollectHeld, when a locked drum instrument needs a new channel and its port
// offers no drum channel; everywhere else the port itself says which channels are for drums.
constexpr int kAllocDrumChannel = 9;

// Gives the number of channels a grouping needs, since instruments with equal keys share one.
// upper_bound jumps past all entries of a key, so entries keyed (0,5), (0,5), (1,5) count as 2.
int AllocDistinctKeys(const AllocGrouping& grouping)
{
    int keys = 0;
    for (auto it = grouping.begin(); it != grouping.end(); it = grouping.upper_bound(it->first))
        ++keys;
    return keys;
}

// Writes the position into the instrument and nothing else: registrations and the slot map stay as
// they are, so registering is a separate step for the caller.
void AllocAssign(CMidiInstrument& instrument, const AllocPosition& position)
{
    instrument.SetDevice(static_cast<DWORD>(position.first));
    instrument.SetChannel(static_cast<BYTE>(position.second));
}

// The model's instruments in list order.
std::vector<CMidiInstrument*> AllocInstruments(const CMidi& model)
{
    // A model without an instrument list gives an empty vector; the run then assigns nothing and
    // succeeds. The order matters, because earlier instruments get the lower positions in OneEach.
    std::vector<CMidiInstrument*> instruments;
    const CMidiInstrumentList* list = model.GetInstrumentList();
    for (int index = 0; list != nullptr && index < list->GetCount(); ++index)
        instruments.push_back(list->GetInstrument(index));
    return instruments;
}

// Selects the instruments whose position may be rewritten. Locked ones and those without event
// uses keep the device and channel they already have.
bool AllocTakesPart(const CMidiInstrument& instrument, bool drum)
{
    return !instrument.IsLocked() && instrument.IsPercussion() == drum && instrument.GetEventUses() > 0;
}

} // namespace

// The scans over the enabled ports; positions are (slot, channel).
class CMidiPortSetup::CAllocation {
public:
    CAllocation(CMidiPortSetup& setup, std::vector<CMidiInstrument*> instruments)
        : m_setup(setup), m_instruments(std::move(instruments))
    {
    }

    // Handles melodic and drum instruments independently: each kind takes the first scheme that
    // fits its channels, and a failure of the melodic pass does not stop the drum pass. OneEach
    // reports success always, so a false answer comes from one of the two sharing schemes.
    bool Run()
    {
        int drumChannels = 0;
        int melodicChannels = 0;
        for (int slot = 0; slot < SlotCount(); ++slot) {
            for (int channel = 0; Enabled(slot) && channel < CMidiPortInfo::kChannels; ++channel)
                ++(IsDrum(slot, channel) ? drumChannels : melodicChannels);
        }
        // Locked instruments are counted here too, matching the channel totals above, which
        // include the channels those instruments hold.
        int counts[2][2] = {}; // [drum][notes]: instruments with event uses, with note uses
        for (const CMidiInstrument* instrument : m_instruments) {
            const int drum = instrument->IsPercussion() ? 1 : 0;
            counts[drum][0] += instrument->GetEventUses() > 0 ? 1 : 0;
            counts[drum][1] += instrument->GetNoteUses() > 0 ? 1 : 0;
        }
        // Channels needed when the instruments with notes get one each and the rest share a single
        // extra one. With 15 melodic channels, 20 instruments of which 14 have notes do not fit
        // singly, but 14 + 1 = 15 does.
        const auto withNotes = [&counts](int drum) {
            return counts[drum][1] + (counts[drum][0] > counts[drum][1] ? 1 : 0);
        };
        bool melodic = true;
        if (counts[0][0] <= melodicChannels)
            melodic = OneEach(false, false);
        else if (withNotes(0) <= melodicChannels)
            melodic = OneEach(false, true);
        else
            melodic = SharedChannels();
        bool drums = true;
        if (counts[1][0] <= drumChannels)
            drums = OneEach(true, false);
        else if (withNotes(1) <= drumChannels)
            drums = OneEach(true, true);
        else
            drums = SingleDrumChannel();
        return melodic && drums;
    }

private:
    int SlotCount() const { return static_cast<int>(m_setup.m_ports.size()); }
    bool Enabled(int slot) const
    {
        return slot >= 0 && slot < SlotCount()
               && m_setup.m_ports[static_cast<std::size_t>(slot)].IsEnabled(m_setup.m_enabledMask);
    }
    // Does not check the slot, unlike Enabled; callers test Enabled(slot) first, which also keeps
    // the index in range.
    bool IsDrum(int slot, int channel) const
    {
        return m_setup.m_ports[static_cast<std::size_t>(slot)].IsDrumChannel(channel);
    }

    // Locked instruments of the kind with event uses, repaired onto an
    // enabled port and a channel 0-15 first.
    AllocHeld CollectHeld(bool drum) const
    {
        // Although const, this changes the instruments it repairs, so each scheme calls it before
        // it looks for free positions.
        AllocHeld held;
        for (CMidiInstrument* instrument : m_instruments) {
            if (!instrument->IsLocked() || instrument->IsPercussion() != drum || instrument->GetEventUses() <= 0)
                continue;
            // A device number too large for int turns negative here, and Enabled refuses it like
            // any other slot outside the ports.
            int slot = static_cast<int>(instrument->GetDevice());
            if (!Enabled(slot)) {
                slot = m_setup.GetFirstEnabledDevice();
                instrument->SetDevice(static_cast<DWORD>(slot));
            }
            if (instrument->GetChannel() >= CMidiPortInfo::kChannels) {
                int channel = drum ? kAllocDrumChannel : 0;
                // Runs downwards without stopping, so the lowest matching channel wins. If no port
                // is enabled the loop is skipped and the fallback channel stays.
                for (int candidate = CMidiPortInfo::kChannels - 1; Enabled(slot) && candidate >= 0; --candidate) {
                    if (IsDrum(slot, candidate) == drum)
                        channel = candidate;
                }
                instrument->SetChannel(static_cast<BYTE>(channel));
            }
            held.emplace(slot, instrument->GetChannel());
        }
        return held;
    }

    // The next position of the kind after the current one that no locked
    // instrument holds; (0, 0) and false when the ports run out.
    bool NextFree(AllocPosition& position, bool drum, const AllocHeld& held) const
    {
        // The scan resumes just behind the given position and starts at channel 0 on each later
        // slot. From (0, 8) with channel 9 for drums, the next melodic position is (0, 10), or a
        // later one if that is held.
        for (int slot = std::max(position.first, 0); slot < SlotCount(); ++slot) {
            if (!Enabled(slot))
                continue;
            for (int channel = slot == position.first ? position.second + 1 : 0; channel < CMidiPortInfo::kChannels;
                 ++channel) {
                if (IsDrum(slot, channel) == drum && held.count({ slot, channel }) == 0) {
                    position = { slot, channel };
                    return true;
                }
            }
        }
        position = { 0, 0 };
        return false;
    }

    // The first channel of the kind on the first enabled port that has one
    // (the next free one when it is held); (0, 0) when there is none.
    AllocPosition FirstPosition(bool drum, const AllocHeld& held, bool& found) const
    {
        found = false;
        for (int slot = 0; slot < SlotCount(); ++slot) {
            for (int channel = 0; Enabled(slot) && channel < CMidiPortInfo::kChannels; ++channel) {
                if (IsDrum(slot, channel) != drum)
                    continue;
                AllocPosition position{ slot, channel };
                found = true;
                // If every later position is held as well, NextFree sets (0, 0) and found becomes
                // false, so the caller must look at found to tell this from a real first channel.
                if (held.count(position) != 0)
                    found = NextFree(position, drum, held);
                return position;
            }
        }
        return { 0, 0 };
    }

    // One channel each in list order (with notesFirst only the instruments
    // with notes, then those without on the position reached).
    bool OneEach(bool drum, bool notesFirst)
    {
        const AllocHeld held = CollectHeld(drum);
        bool advancing = true;
        AllocPosition position = FirstPosition(drum, held, advancing);
        for (CMidiInstrument* instrument : m_instruments) {
            if (!AllocTakesPart(*instrument, drum) || (notesFirst && instrument->GetNoteUses() <= 0))
                continue;
            // Assign first, then advance: after the loop the position is one nobody in it
            // received, unless the channels ran out. The advancing flag must stay false after a
            // failure, because NextFree would start again from (0, 0) and hand out used channels a
            // second time.
            AllocAssign(*instrument, position);
            // After a failed advance the rest share (0, 0).
            advancing = advancing && NextFree(position, drum, held);
        }
        // With 14 instruments with notes on one port whose drum channel is 9 and no locked ones,
        // the loop above fills 0-8 and 10-14, and the others all share channel 15.
        if (notesFirst) {
            for (CMidiInstrument* instrument : m_instruments) {
                if (AllocTakesPart(*instrument, drum) && instrument->GetNoteUses() <= 0)
                    AllocAssign(*instrument, position);
            }
        }
        return true;
    }

    // Puts every unlocked drum instrument in use on one channel, joining a locked drum instrument
    // if there is one. Without a held position or a drum channel it returns false and leaves their
    // old positions alone.
    bool SingleDrumChannel()
    {
        // The smallest held position, else the first drum channel.
        const AllocHeld held = CollectHeld(true);
        bool found = !held.empty();
        const AllocPosition shared = found ? *held.begin() : FirstPosition(true, held, found);
        if (!found)
            return false;
        for (CMidiInstrument* instrument : m_instruments) {
            if (AllocTakesPart(*instrument, true))
                AllocAssign(*instrument, shared);
        }
        return true;
    }

    // Groups the instruments with notes by five different keys, takes the first grouping whose key
    // count fits the free channels, and gives each group one channel. Instruments without notes
    // follow on a common position at the end.
    bool SharedChannels()
    {
        const AllocHeld held = CollectHeld(false);
        int melodicChannels = 0;
        for (int slot = 0; slot < SlotCount(); ++slot) {
            for (int channel = 0; Enabled(slot) && channel < CMidiPortInfo::kChannels; ++channel)
                melodicChannels += IsDrum(slot, channel) ? 0 : 1;
        }
        // NextFree never offers held positions, so each locked instrument takes one off: 15
        // melodic channels with 2 locked instruments leave 13.
        const int available = melodicChannels - static_cast<int>(held.size());
        // G0 (staff, program), G1 (staff remainder, program), G2 (staff),
        // G3 (program, transposition), G4 (program); a staff-less
        // instrument's staff is minus its program.
        AllocGrouping groupings[5];
        for (CMidiInstrument* instrument : m_instruments) {
            if (!AllocTakesPart(*instrument, false) || instrument->GetNoteUses() <= 0)
                continue;
            const int program = instrument->GetProgram();
            const CStaff* staff = instrument->GetStaff();
            const int normal = staff != nullptr ? staff->GetNormalIndex() : -1;
            const int s = normal >= 0 ? normal : -program;
            groupings[0].emplace(std::make_pair(s, program), instrument);
            groupings[2].emplace(std::make_pair(s, 0), instrument);
            groupings[3].emplace(std::make_pair(program, instrument->GetTransposition()), instrument);
            groupings[4].emplace(std::make_pair(program, 0), instrument);
        }
        // At least 1, so the division below is defined even when no instrument has notes.
        const int programs = std::max(AllocDistinctKeys(groupings[4]), 1);
        // The number of channels each program can have, never below 1 because it is also the
        // divisor of the remainder below. With 15 free channels and 4 programs it is 3, so staff
        // indexes from 0 up yield at most 3 * 4 = 12 keys in G1.
        const int per = available / programs > 0 ? available / programs : 1;
        // The remainder keeps the sign of a negative staff key: program 5 without a staff gives -5
        // % 3 = -2, apart from the 0 to 2 of real staves.
        for (const auto& [key, instrument] : groupings[0])
            groupings[1].emplace(std::make_pair(key.first % per, key.second), instrument);
        // If none of the groupings fits, G0 stays chosen and the loop below runs until the
        // channels are used up.
        const AllocGrouping* chosen = &groupings[0];
        for (const AllocGrouping& grouping : groupings) {
            if (AllocDistinctKeys(grouping) <= available) {
                chosen = &grouping;
                break;
            }
        }
        bool found = true;
        AllocPosition position = FirstPosition(false, held, found);
        bool complete = true;
        // The multimap keeps equal keys next to each other, so the position advances only where
        // the key changes. The last group needs no advance, which lets exactly as many groups as
        // free channels succeed. On a failed advance the remaining groups keep their old positions
        // and the result is false.
        for (auto it = chosen->begin(); it != chosen->end(); ++it) {
            AllocAssign(*it->second, position);
            const auto next = std::next(it);
            if (next != chosen->end() && next->first != it->first && !NextFree(position, false, held)) {
                complete = false;
                break;
            }
        }
        // Steps past the last group's channel so the instruments without notes do not disturb it.
        // When the groups have used the last free channel, this step fails and they go to (0, 0).
        NextFree(position, false, held);
        for (CMidiInstrument* instrument : m_instruments) {
            if (AllocTakesPart(*instrument, false) && instrument->GetNoteUses() <= 0)
                AllocAssign(*instrument, position);
        }
        return complete;
    }

    // The allocator reads the ports and the enabled mask through this reference, so it must not
    // outlive the setup; Allocate uses it as a temporary.
    CMidiPortSetup& m_setup;
    std::vector<CMidiInstrument*> m_instruments;
};

// Only the instruments' device and channel change here, and nothing is sent to the engine. On a
// false answer some instruments may already have been moved, as nothing is rolled back.
bool CMidiPortSetup::Allocate(CMidi& model)
{
    return CAllocation(*this, AllocInstruments(model)).Run();
}

} // namespace ov
