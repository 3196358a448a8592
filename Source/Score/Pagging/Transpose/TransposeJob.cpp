/*
 * Gathers the settings of one transposition. The constructor fixes what is to change, while
 * recorder and ready keep their defaults until SetAction supplies the recorder and the amounts;
 * Execute does nothing for a job that has not been through it.
 */
#include "Score/Pagging/Transpose/TransposeJob.h"

#include "Score/Pagging/ScoreSelection.h"

namespace ov {

TTransposeJob::TTransposeJob(ScoreContext* context_, const CScoreSelection* selection, int currentPart_, int from,
                             int through, int startingKey_, int chosenKey_, int staff, int voice, bool adjustStems_,
                             bool transposeSymbols_, int changeType_, int strategy_, int startingClef_,
                             bool moveRests_)
    : context(context_)
    , currentPart(currentPart_)
    , measureFrom(from)
    , measureThrough(through)
    , staffFilter(staff)
    , startingKey(startingKey_)
    , chosenKey(chosenKey_)
    , startingClef(startingClef_)
    , voiceFilter(voice)
    , adjustStems(adjustStems_)
    , moveRests(moveRests_)
    , transposeSymbols(transposeSymbols_)
    , changeType(changeType_)
    , strategy(strategy_)
{
    // The list of pointers is copied, so later changes to the selection's list do not reach the
    // job. The measures themselves must outlive it.
    if (selection != nullptr)
        measures = selection->GetMeasures();
}

void TTransposeJob::SetAction(COperationRecorder* recorder_, int value_, int secondValue_, bool ask)
{
    recorder = recorder_;
    value = value_;
    secondValue = secondValue_;
    askForNewChordSymbol = ask;
    ready = true;
}

} // namespace ov
