#pragma once

// CScoreFileLoader: the parse of one score-file load (CScore::Load), from
// the reader's position just after the header: the 'scor' record and the
// other records (or the conversion of an old file), placing the parts, linking, renumbering and the post-load
// passes. It runs on the worker thread of the load's progress task, on the
// fresh score that the load hands over only when the parse succeeds.
//
// The loaded objects belong to the loader until the parse succeeds; a parse
// that fails or is cancelled deletes them and leaves the score's parts as
// they were.

#include "Mac/MacMFC/WinTypes.h"
#include "Score/Format/ObjectList.h"

#include <set>
#include <vector>

namespace ov {

class CENFReader;
class CPart;
class CScore;
class IProgress;

class CScoreFileLoader {
public:
    // The counter gives the loaded objects their new ids; the progress (none
    // for a load without a document) takes the steps and tells of a cancel.
    CScoreFileLoader(CScore& score, CENFReader& reader, LONG& idCounter, IProgress* progress);
    ~CScoreFileLoader();

    CScoreFileLoader(const CScoreFileLoader&) = delete;
    CScoreFileLoader& operator=(const CScoreFileLoader&) = delete;

    // False when the data is corrupt or the user cancelled (WasCancelled).
    bool Parse();
    bool WasCancelled() const { return m_bCancelled; }

private:
    // The score record and the other records; an old file (below version
    // 512) through its converter.
    bool ReadContents();
    bool ReadScoreRecord();
    bool ReadRecords();
    // The parts at the indices of their listed ids; false for an id listed
    // twice or two parts under one listed id.
    bool PlaceParts();
    bool LinkObjects();
    // Whether every placed part's staves, columns and measures form a grid.
    bool CheckGrids();
    // Completes the grids of the placed parts; the measures made for them
    // join the loaded list.
    void CompleteGrids();
    void SortAndDropEmptyObjects();
    // Every staff of the placed parts chains its key signatures, clefs and
    // dynamics in force.
    void RelinkStaves();
    // Objects of no placed part are dropped; the loaded list keeps the
    // rest.
    void DistributeRecords();
    // Deletes loaded objects after letting each forget its links.
    static void DeleteLoose(CScoreObjectArray& objects);
    void CommitParts();
    // Every staff's spans rebuild their per-measure pieces.
    void RebuildSpans();
    // The pass "Remove useless clefs" over every placed part of an old file;
    // the clefs it drops leave the loaded list.
    void RemoveUselessOldClefs();
    // Takes the objects out of the loaded list, keeping its order.
    void LeaveLoaded(const std::set<CScoreObject*>& left);
    // Takes the objects out of the loaded list and deletes them.
    void DropLoaded(const std::set<CScoreObject*>& dropped);
    // Advances the progress by n steps; false (the parse stops) once the
    // user has cancelled.
    bool Step(int steps);

    CScore& m_score;
    CENFReader& m_reader;
    LONG& m_idCounter;
    IProgress* m_pProgress;
    CScoreObjectArray m_loaded;
    std::vector<CPart*> m_placed;
    CPart* m_pDrumTrackPart = nullptr;
    bool m_bCancelled = false;
};

} // namespace ov
