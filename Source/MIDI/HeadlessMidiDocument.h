#pragma once

// CHeadlessMidiDocument: the document of a MIDI model that no window shows
// (the command-line tools write a recognised or imported score's
// performance through it). New MIDI objects take their ids from the score
// document's counter, which the caller owns and which outlives this
// document, so that the mirror's ids never collide with the score's. No
// instruments, no recorder, no views to tell. GUI thread.

#include "MIDI/MidiDocument.h"

namespace ov {

class CHeadlessMidiDocument : public IMidiDocument {
public:
    explicit CHeadlessMidiDocument(LONG& idCounter) : m_idCounter(idCounter) {}

    void SetModel(CMidi* model) { m_model = model; }

    LONG& GetIdCounter() override { return m_idCounter; }
    CMidiInstrumentList* GetInstrumentList() override { return nullptr; }
    CMidi* GetMidiModel() override { return m_model; }
    COperationRecorder* GetRecorder() const override { return nullptr; }
    void UpdateMidiViews(CView*, LPARAM, CObject*) override {}

private:
    LONG& m_idCounter;
    CMidi* m_model = nullptr;
};

} // namespace ov
