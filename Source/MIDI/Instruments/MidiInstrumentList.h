#pragma once

// CMidiInstrumentList: the instruments of one document, with the document's
// shared percussion instrument and the solo instrument. A list with a
// document numbers new instruments from the document's object-id counter;
// a list without one (the MIDI clipboard's, a loaded score's before it has
// a document) counts on its own past the highest id it holds. It decides
// when the port set-up re-runs automatic channel allocation: once after any
// instrument's use changed, never while an instrument of the list holds a
// channel slot. The list owns every instrument it holds. GUI thread.
//
// MidiInstrumentList.cpp holds the list itself, MidiInstrumentListOutput.cpp
// allocation and the outputs.

#include "Mac/MacMFC/WinTypes.h"

#include <memory>
#include <vector>

namespace ov {

class CMidi;
class CMidiInstrument;
class CMidiTrack;
class COperationRecorder;
class IMidiDocument;

class CMidiInstrumentList {
public:
    explicit CMidiInstrumentList(IMidiDocument* document = nullptr);
    // Deletes every instrument.
    ~CMidiInstrumentList();

    CMidiInstrumentList(const CMidiInstrumentList&) = delete;
    CMidiInstrumentList& operator=(const CMidiInstrumentList&) = delete;

    IMidiDocument* GetDocument() const { return m_pDocument; }
    // The document's model, else the model the MIDI clipboard set.
    CMidi* GetModel() const;
    void SetModel(CMidi* model) { m_pModel = model; }

    // Appends a new instrument under the next id.
    CMidiInstrument* CreateInstrument();
    // The document's percussion instrument, made on first use: named
    // "Percussion", drum flag set, program 0, transposition 0.
    CMidiInstrument* GetPercussionInstrument();
    // Takes the instrument over (one of id -1 gets the next id); an
    // instrument already in the list is not added twice. The mute and solo
    // flags it kept without a list act on the list as they do when read.
    // False, taking nothing, for an instrument of another list.
    bool Add(CMidiInstrument& instrument);
    // Deletes the instrument; nothing when the list does not hold it.
    void Remove(CMidiInstrument& instrument);

    int GetCount() const { return static_cast<int>(m_instruments.size()); }
    CMidiInstrument* GetInstrument(int index) const;
    bool Contains(const CMidiInstrument& instrument) const;
    // The instrument with the id, or none.
    CMidiInstrument* FindById(LONG id) const;
    // After allocation: the first instrument on the channel's low byte.
    CMidiInstrument* FindByChannel(int channel);
    // The staff's instrument of the voice (clamped to 0-3) for a staff
    // track; else the first instrument on the channel (clamped to 0-15),
    // else a new locked one inserted through the recorder on the first
    // enabled device with the program and drum flag, untransposed.
    CMidiInstrument* GetInstrumentForTrack(COperationRecorder& recorder, const CMidiTrack& track, int voiceOrChannel,
                                           int program, bool drum);

    CMidiInstrument* GetSoloInstrument() const { return m_pSolo; }
    // Stored when none or an instrument of this list.
    void SetSoloInstrument(CMidiInstrument* instrument);

    // Every instrument asks for allocation (after a load).
    void MarkAllForAllocation();
    // Allocation when an instrument asked for it and none is registered:
    // true without a document or when nothing asked, false while
    // registered, else the allocation's answer.
    bool UpdateAllocation();
    void SustainOffAll();
    // Pan, volume and current program of every used instrument from the
    // last track in model order that uses it, at the tick.
    void LoadStateAt(LONG tick);
    // The set-up of every used instrument, in list order.
    void SendAllSetups();
    // The instrument-name set of the document's score; 0 without.
    int GetNameSet() const;

    // Instrument order: instruments with a staff first, by part index in
    // the score, staff index in the part and voice; then those without, by
    // device and channel. True when a comes before b.
    static bool CompareInstruments(const CMidiInstrument& a, const CMidiInstrument& b);

private:
    enum class EAllocation { kNotNeeded, kBlocked, kDone };
    // The allocation step of the lookups (see UpdateAllocation).
    EAllocation EnsureAllocation(bool& allocated);
    LONG NextId();

    std::vector<std::unique_ptr<CMidiInstrument>> m_instruments;
    CMidiInstrument* m_pSolo = nullptr;
    CMidiInstrument* m_pPercussion = nullptr;
    IMidiDocument* m_pDocument;
    CMidi* m_pModel = nullptr;
    // The own counter of a list without a document.
    LONG m_counter = 0;
};

} // namespace ov
