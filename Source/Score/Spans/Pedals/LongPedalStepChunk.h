#pragma once

// CLongPedalStepChunk: a step of a pedal line ('ped^') at a place of a
// measure: the line's first step presses the pedal, its last lets it go,
// the steps between change it. It yields the damper-pedal messages of its
// role (IControlChange) and keeps a proxy (CLongPedalStepVisitingChunk) in
// every other staff of its staff's group, like a pedal mark. Its record
// is the span-end body: measure id, position, line id.

#include "Score/Chunks/MidiEvents/ControlChange.h"
#include "Score/Spans/LongChunkEnd.h"

#include <vector>

namespace ov {

class CLongPedalChunkData;
class CLongPedalStepVisitingChunk;
enum class EPedalMessages;

class CLongPedalStepChunk : public CLongChunkEnd, public IControlChange {
public:
    // The hit areas its line's piece registers for it: the base handle
    // (code 3) and the height handle (code 5) of the first and last step,
    // the move handle (code 1) of a middle step.
    static constexpr int kHandleBase = 3;
    static constexpr int kHandleHeight = 5;
    static constexpr int kHandleMove = 1;
    static constexpr int kEndSubKind = 3;
    static constexpr int kMiddleSubKind = 2;

    explicit CLongPedalStepChunk(DWORD id);
    // The proxies go; the line forgets the step.
    ~CLongPedalStepChunk() override;

    // Records a step at the position of the measure under a new id
    // (COpMeasureChunkIns) and its joining the line (COpLongChunkAssociate).
    // The new step, or none.
    static CLongPedalStepChunk* Create(COperationRecorder& recorder, CMeasure& measure, int position,
                                       CLongPedalChunkData& line);

    CLongPedalChunkData* GetLine() const;
    // Points the step at the line (none to leave it): the step's controller
    // events leave the MIDI model, then, in a measure with a MIDI measure,
    // the step and its proxies take their events again.
    void SetData(CLongPedalChunkData* line);
    // The step's MIDI events take the step's messages again (its role in
    // the line changed); the proxies' too.
    void RefreshEvents();

    const std::vector<CLongPedalStepVisitingChunk*>& GetProxies() const { return m_proxies; }
    void UpdateProxies();
    void ForgetProxy(CLongPedalStepVisitingChunk& proxy);

    int GetMessageCount() const override;
    int GetMessageVoice(int index) const override;
    int GetController(int index) const override;
    int GetValue(int index) const override;
    // Pedal messages keep their values.
    void SetValue(COperationRecorder& recorder, int index, int value) override;
    int GetTicks(int index) const override;
    void MoveToTime(COperationRecorder& recorder, CMidiSyncObject& midiSystem, int index, int time) override;

    // The proxies follow the step.
    bool AttachToMeasure(CMeasure& measure) override;
    bool DetachFromMeasure(CMeasure& measure, bool deleteChunk, CScoreObjectList* removed) override;
    void SetPositionDirect(int position) override;
    // A drag of one of its handles: code bit 2 records the line's vertical
    // position y, bit 4 its height y - vertical position, bit 1 drags the
    // step to x in the hit area's row.
    void MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder) override;
    // Records its leaving the line (COpLongChunkDeassociate), then its own
    // deletion.
    bool Delete(COperationRecorder& recorder) override;
    // The line links the step when it is read; a step names a line of
    // another family and the load fails.
    void ResolveReference(CScoreObject* object) override;
    void DropLinks() override;

private:
    EPedalMessages GetMessages() const;

    std::vector<CLongPedalStepVisitingChunk*> m_proxies;
};

} // namespace ov
