#pragma once

// CMidiInstrumentList: the instruments of one document, numbered from the
// list's counter (from 1), with the document's shared percussion instrument
// and the leader instrument whose channel and device the others compare
// with. The list owns every instrument it holds. GUI thread.

#include "Mac/MacMFC/WinTypes.h"

#include <memory>
#include <vector>

namespace ov {

class CMidiInstrument;

class CMidiInstrumentList {
public:
    CMidiInstrumentList();
    ~CMidiInstrumentList();

    CMidiInstrumentList(const CMidiInstrumentList&) = delete;
    CMidiInstrumentList& operator=(const CMidiInstrumentList&) = delete;

    // Appends a new instrument under the next number.
    CMidiInstrument* CreateInstrument();
    // The document's percussion instrument, made on first use: named
    // "Percussion", drum flag set, program 0, transposition 0.
    CMidiInstrument* GetPercussionInstrument();
    // Takes the instrument over (an unnumbered one gets the next number);
    // an instrument already in the list is not added twice. The own-channel
    // and leader flags it kept without a list act on the list as they do
    // when read. False, taking nothing, for an instrument of another list.
    bool Add(CMidiInstrument& instrument);

    int GetCount() const { return static_cast<int>(m_instruments.size()); }
    CMidiInstrument* GetInstrument(int index) const;
    bool Contains(const CMidiInstrument& instrument) const;
    // The instrument with the number, or none.
    CMidiInstrument* FindByNumber(DWORD number) const;

    CMidiInstrument* GetLeader() const { return m_pLeader; }
    void SetLeader(CMidiInstrument* leader) { m_pLeader = leader; }

private:
    std::vector<std::unique_ptr<CMidiInstrument>> m_instruments;
    DWORD m_counter = 0;
    CMidiInstrument* m_pPercussion = nullptr;
    CMidiInstrument* m_pLeader = nullptr;
};

} // namespace ov
