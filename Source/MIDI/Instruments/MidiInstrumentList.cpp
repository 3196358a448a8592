#include "MIDI/Instruments/MidiInstrumentList.h"

#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Score.h"

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kListPercussionName = 63037;

} // namespace

CMidiInstrumentList::CMidiInstrumentList(IMidiDocument* document) : m_pDocument(document) {}

CMidiInstrumentList::~CMidiInstrumentList()
{
    // A preview note still sounding with one of them gives it back while
    // the whole list stands.
    if (CMidiPlayback* playback = CMidiPlayback::GetExisting()) {
        for (const auto& instrument : m_instruments)
            playback->StopPreviewForInstrument(*instrument);
    }
    // Each instrument empties the staff voice slot that still holds it.
    m_pSolo = nullptr;
    m_pPercussion = nullptr;
    m_instruments.clear();
}

CMidi* CMidiInstrumentList::GetModel() const
{
    return m_pDocument != nullptr ? m_pDocument->GetMidiModel() : m_pModel;
}

LONG CMidiInstrumentList::NextId()
{
    return m_pDocument != nullptr ? ++m_pDocument->GetIdCounter() : ++m_counter;
}

CMidiInstrument* CMidiInstrumentList::CreateInstrument()
{
    auto* instrument = new CMidiInstrument(NextId(), this);
    m_instruments.emplace_back(instrument);
    return instrument;
}

CMidiInstrument* CMidiInstrumentList::GetPercussionInstrument()
{
    if (m_pPercussion == nullptr) {
        m_pPercussion = CreateInstrument();
        CString name;
        name.LoadString(kListPercussionName);
        m_pPercussion->SetName(name);
        m_pPercussion->SetPercussion(true);
        m_pPercussion->SetProgram(0);
        m_pPercussion->SetTransposition(0);
    }
    return m_pPercussion;
}

bool CMidiInstrumentList::Add(CMidiInstrument& instrument)
{
    if (instrument.GetList() == this)
        return true;
    if (instrument.GetList() != nullptr)
        return false;
    if (instrument.GetId() == -1)
        instrument.SetId(NextId());
    else if (m_pDocument == nullptr && instrument.GetId() > m_counter)
        m_counter = instrument.GetId();
    // Flags it kept while it had no list (read from a file) now act on the
    // list, as if they were read with the list in place.
    const bool mute = instrument.IsMuted();
    const bool solo = instrument.IsSolo();
    instrument.SetList(this);
    m_instruments.emplace_back(&instrument);
    instrument.SetMute(mute);
    instrument.SetSolo(solo);
    return true;
}

void CMidiInstrumentList::Remove(CMidiInstrument& instrument)
{
    const auto found =
        std::find_if(m_instruments.begin(), m_instruments.end(),
                     [&instrument](const std::unique_ptr<CMidiInstrument>& held) { return held.get() == &instrument; });
    if (found == m_instruments.end())
        return;
    if (m_pPercussion == &instrument)
        m_pPercussion = nullptr;
    if (m_pSolo == &instrument)
        m_pSolo = nullptr;
    // A preview sounding with it gives it back while the list still holds
    // it, so that the release by the model's instruments frees its slot.
    if (CMidiPlayback* playback = CMidiPlayback::GetExisting())
        playback->StopPreviewForInstrument(instrument);
    // Taken out before it goes, so that nothing finds it half destroyed.
    std::unique_ptr<CMidiInstrument> removed = std::move(*found);
    m_instruments.erase(found);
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

CMidiInstrument* CMidiInstrumentList::FindById(LONG id) const
{
    for (const std::unique_ptr<CMidiInstrument>& instrument : m_instruments) {
        if (instrument->GetId() == id)
            return instrument.get();
    }
    return nullptr;
}

void CMidiInstrumentList::SetSoloInstrument(CMidiInstrument* instrument)
{
    if (instrument == nullptr || Contains(*instrument))
        m_pSolo = instrument;
}

void CMidiInstrumentList::MarkAllForAllocation()
{
    for (const std::unique_ptr<CMidiInstrument>& instrument : m_instruments)
        instrument->SetAllocationNeeded(true);
}

int CMidiInstrumentList::GetNameSet() const
{
    const CMidi* model = m_pDocument != nullptr ? GetModel() : nullptr;
    const CScore* score = model != nullptr ? model->GetScore() : nullptr;
    return score != nullptr ? score->GetInstrumentTemplates().GetInstrumentNameSet() : 0;
}

} // namespace ov
