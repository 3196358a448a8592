/*
 * Owns a document's instruments and numbers them from a counter that only rises, so a new number
 * lies above those handed out or taken in before. The leader and percussion pointers refer to
 * instruments without owning them.
 */
#include "MIDI/MidiInstrumentList.h"

#include "MIDI/MidiInstrument.h"

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kPercussionName = 63037;

} // namespace

CMidiInstrumentList::CMidiInstrumentList() = default;

CMidiInstrumentList::~CMidiInstrumentList()
{
    // Each instrument empties the staff voice slot that still holds it.
    m_pLeader = nullptr;
    // Emptied in the body, while the list is still usable, because each instrument's destructor
    // asks it for its leader.
    m_instruments.clear();
}

CMidiInstrument* CMidiInstrumentList::CreateInstrument()
{
    // Counting up first makes 1 the first number and leaves 0 to mean unnumbered.
    auto* instrument = new CMidiInstrument(++m_counter);
    instrument->SetList(this);
    m_instruments.emplace_back(instrument);
    return instrument;
}

CMidiInstrument* CMidiInstrumentList::GetPercussionInstrument()
{
    if (m_pPercussion == nullptr) {
        m_pPercussion = CreateInstrument();
        CString name;
        name.LoadString(kPercussionName);
        m_pPercussion->SetName(name);
        m_pPercussion->SetPercussion(true);
        // Real values replace both sentinels, so this instrument follows no staff template.
        m_pPercussion->SetProgram(0);
        m_pPercussion->SetOwnTransposition(0);
    }
    return m_pPercussion;
}

bool CMidiInstrumentList::Add(CMidiInstrument& instrument)
{
    if (instrument.GetList() == this)
        return true;
    if (instrument.GetList() != nullptr)
        return false;
    // With the counter at 3, an unnumbered instrument gets 4; one numbered 9 keeps it and lifts
    // the counter to 9, so the next gets 10.
    if (instrument.GetNumber() == 0)
        instrument.SetNumber(++m_counter);
    else if (instrument.GetNumber() > m_counter)
        m_counter = instrument.GetNumber();
    // Flags it kept while it had no list (read from a file) now act on the
    // list, as if they were read with the list in place.
    const bool ownChannel = instrument.GetOwnChannelFlag();
    // Read before SetList, since afterwards the list would answer instead of the stored flag.
    const bool leader = instrument.IsLeader();
    instrument.SetList(this);
    // From here the list deletes the instrument, so it must have been created with new.
    m_instruments.emplace_back(&instrument);
    instrument.SetOwnChannelFlag(ownChannel);
    instrument.SetLeader(leader);
    return true;
}

CMidiInstrument* CMidiInstrumentList::GetInstrument(int index) const
{
    return index >= 0 && index < GetCount() ? m_instruments[static_cast<std::size_t>(index)].get() : nullptr;
}

bool CMidiInstrumentList::Contains(const CMidiInstrument& instrument) const
{
    return std::any_of(m_instruments.begin(), m_instruments.end(),
                       [&instrument](const std::unique_ptr<CMidiInstrument>& held) { return held.get() == &instrument; });
}

CMidiInstrument* CMidiInstrumentList::FindByNumber(DWORD number) const
{
    for (const std::unique_ptr<CMidiInstrument>& instrument : m_instruments) {
        if (instrument->GetNumber() == number)
            return instrument.get();
    }
    return nullptr;
}

} // namespace ov
