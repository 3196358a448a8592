#pragma once

// CLongPedalStepVisitingChunk: the proxy of a pedal-line step in another
// staff of the step's staff group ('lpv~'). It answers every controller
// question with its step's answer, so that the staff's track plays the
// step's messages, and is never drawn, picked or saved; its step makes and
// destroys it (see PedalProxies.h).

#include "Score/Chunks/MeasureChunk.h"
#include "Score/Chunks/MidiEvents/ControlChange.h"

namespace ov {

class CLongPedalStepChunk;

class CLongPedalStepVisitingChunk : public CMeasureChunk, public IControlChange {
public:
    CLongPedalStepVisitingChunk(DWORD id, CLongPedalStepChunk& source);
    // The step forgets it.
    ~CLongPedalStepVisitingChunk() override;

    CLongPedalStepChunk* GetSource() const { return m_pSource; }
    void ForgetSource() { m_pSource = nullptr; }

    int GetMessageCount() const override;
    int GetMessageVoice(int index) const override;
    int GetController(int index) const override;
    int GetValue(int index) const override;
    void SetValue(COperationRecorder& recorder, int index, int value) override;
    int GetTicks(int index) const override;
    void MoveToTime(COperationRecorder& recorder, CMidiSyncObject& midiSystem, int index, int time) override;

    // Leaves its measure and goes, outside any undo history.
    bool Delete(COperationRecorder& recorder) override;
    bool IsSaved() const override;
    void WriteRecord(CENFWriter& writer, bool includedOnly) override;
    void CollectInto(CScoreObjectList& list) override;
    void Select() override;
    bool IncludeIfSelected() override;
    void DropLinks() override;

private:
    CLongPedalStepChunk* m_pSource;
};

} // namespace ov
