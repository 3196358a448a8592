#pragma once

// TTransposeJob: one transposition request on its way from the score view's
// Transpose command to the transposition engine: the measures to change,
// what to change and how, and (once SetAction ran) the recorder of the open
// "Transpose" transaction with the amounts. The measures are the score's;
// the job owns none of them. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <vector>

namespace ov {

class CMeasure;
class COperationRecorder;
class IProgress;
class CScoreSelection;
class ScoreContext;

struct TTransposeJob {
    static constexpr int kChangeClef = 0;
    static constexpr int kChangeKey = 1;
    static constexpr int kChangePitch = 2;

    // Copies the selection's measure list (none without a selection) and
    // clears the failure and ready flags.
    TTransposeJob(ScoreContext* context, const CScoreSelection* selection, int currentPart, int from, int through,
                  int startingKey, int chosenKey, int staff, int voice, bool adjustStems, bool transposeSymbols,
                  int changeType, int strategy, int startingClef, bool moveRests);

    // The amounts by change type: clef kind and octaves, key difference in
    // fifths and direction, or semitones and direction. Marks the job ready.
    void SetAction(COperationRecorder* recorder, int value, int secondValue, bool ask);

    // Changes the job's measures through its recorder: every pitch, key or
    // clef, spelled anew, with ties, stems, beams and chord symbols kept in
    // step, then the new key signatures or clefs. 1 when done; 0, changing
    // nothing, for a job without an action.
    static int Execute(TTransposeJob& job, IProgress& progress);

    ScoreContext* context = nullptr;
    std::vector<CMeasure*> measures;
    // Carried for the engine's report; it reads keys and clefs per measure.
    int currentPart = 0;
    int measureFrom = 0;
    int measureThrough = 0;
    int staffFilter = -1;
    int startingKey = 0;
    int chosenKey = 0;
    int startingClef = 1;
    // -1 every voice, else the voice 0..3 whose stems change.
    int voiceFilter = -1;
    bool adjustStems = true;
    bool moveRests = false;
    bool transposeSymbols = true;
    int changeType = kChangeKey;
    // 0 keeps line and space, 1 links the accidentals.
    int strategy = 1;
    bool failed = false;
    COperationRecorder* recorder = nullptr;
    int value = 0;
    int secondValue = 0;
    bool askForNewChordSymbol = false;
    bool ready = false;
};

// Runs Execute as the score document's progress task (the views wait
// meanwhile) and answers its result: 1 done, 0 not run. GUI thread.
int RunTransposeJob(TTransposeJob& job);

} // namespace ov
