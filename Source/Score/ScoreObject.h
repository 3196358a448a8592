#pragma once

// CScoreObject: the base of every object of the score model (score, parts,
// staves, systems, measures, chunks, span data). It carries the object's
// four-character kind, its 32-bit id, three marks (selected, marked,
// included), the link to its MIDI counterpart (CScoreSyncObject) and the ids
// of other objects it refers to as read from a score file, which
// ResolveReferences turns into links once every record is read.
//
// Ids: every object of a document carries an id drawn from the document's
// counter (incremented first, so ids start at 1; the score root's id is 0).
// In a score file ids only link records, 0 meaning none; after a load or
// paste the objects get new ids from the target document's counter.
//
// Ownership while linking a load: an object that takes another into its
// keeping adopts it (AdoptChild). An object has at most one owner and never
// owns itself or one of its owners, so a file that names one object in two
// places, or whose references form a cycle, fails the load instead of
// leaving an object to be freed twice or a chain to be followed forever.
//
// Score objects belong to the GUI thread; the loader builds and links them
// on its worker thread before the score is shown.

#include "Mac/MacMFC/WinTypes.h"
#include "Score/ScoreObjectIdMap.h"
#include "Score/ScoreSyncObject.h"

#include <list>
#include <vector>

namespace ov {

class CChunk;
class CENFReader;
class CLongChunkData;
class CMeasureChunk;
class CScoreObject;

// Objects read from a record stream, in record order. The list does not own
// them: the caller deletes them (DeleteObjects) until they join a score.
using CScoreObjectList = std::list<CScoreObject*>;

class CScoreObject : public CScoreSyncObject {
public:
    CScoreObject(DWORD kind, DWORD id);
    ~CScoreObject() override;

    // The MIDI sub-type of a MIDI event chunk (meta type or system-exclusive
    // status); 0 for every other object.
    virtual int GetMidiSubType() const;

    virtual bool IsSelected() const;
    virtual void Select();
    virtual void Deselect();
    virtual bool IsMarked() const;
    virtual void Mark();
    virtual void Unmark();
    // Whether a partial save (a clipboard copy) writes the object.
    virtual bool IsIncluded() const;
    virtual void SetIncluded(bool included);
    // included := selected; returns the new included mark.
    virtual bool IncludeIfSelected();

    // Reads the body of the object's record, storing the ids it refers to in
    // the pending rows. The base reads nothing.
    virtual void ReadBody(CENFReader& reader);
    // Links an object of the same load that this object refers to (found by
    // one of its pending ids); an object this one keeps is taken with
    // AdoptChild, and not kept when that refuses. The base ignores it.
    virtual void ResolveReference(CScoreObject* object);
    // As ResolveReference, told where the id stands among the pending rows;
    // the base passes the object on to ResolveReference.
    virtual void ResolveReferenceAt(std::size_t row, std::size_t index, CScoreObject* object);
    // After a load: an object that finds itself empty takes itself out of
    // its owner, appends itself (and what it held) to the removed list when
    // one is given, and answers true; the caller then drops and deletes it.
    // The base answers false.
    virtual bool RemoveIfEmpty(CScoreObjectList* removed);
    // After a load: puts owned lists into their working order.
    virtual void SortChildren();
    // Appends the object (containers: also what they hold) to the list.
    virtual void CollectInto(CScoreObjectList& list);
    // A load that fails, or drops the records it cannot place: forgets every
    // object this one refers to or keeps, deleting none of them, so that the
    // loader can delete every dropped object once, in any order. Every loaded
    // object is still alive then: a link the other side holds back to this
    // one is cleared too, as that side may be kept. The base holds no links.
    virtual void DropLinks();

    // True for an object that still names other objects by the ids they
    // were stored with (ids it keeps unresolved): renumbering the load would
    // break those references (see RenumberLoadedObjects).
    virtual bool KeepsStoredIds() const;

    // The object as a measure chunk, else none: the answer of a
    // dynamic_cast without its run-time type search, which sorting and
    // walking the chunks of every measure of a long score cannot afford.
    virtual CMeasureChunk* AsMeasureChunk();
    virtual const CMeasureChunk* AsMeasureChunk() const;
    // The object as a chunk, else none, likewise: linking a load asks it of
    // every object a measure, column or stem is offered.
    virtual CChunk* AsChunk();
    // The object as span data, else none, likewise: every rebuild of a
    // staff's spans asks it of each entry of the span list.
    virtual CLongChunkData* AsSpanData();

    // Offers every object of the map named by a pending id, row by row and id
    // by id, to ResolveReference; 0 (no object) and ids the map does not
    // hold are skipped. False when a link was refused (AdoptChild): the data
    // is corrupt.
    bool ResolveReferences(const CScoreObjectIdMap& idMap);
    // Whether the id stands in the pending row.
    bool IsPendingReference(int row, DWORD id) const;

    // Links the MIDI object (a note group, a new part's MIDI part, a new
    // staff's track) with this object both ways; with none only this
    // object's link is emptied (the caller has destroyed the counterpart).
    void SetMidiGroup(CMidiSyncObject* midiObject);

    // The object that keeps this one, or none.
    CScoreObject* GetOwner() const { return m_pOwner; }
    // Makes this object the owner of the child. False, changing nothing,
    // when the child already has an owner, or is this object or one of its
    // owners; the ResolveReferences running on this object then answers
    // false.
    bool AdoptChild(CScoreObject& child);
    // The child, taken out of this object, has no owner any more.
    void ReleaseChild(CScoreObject& child);

    DWORD GetKind() const { return m_kind; }
    DWORD GetId() const { return m_id; }
    // Renumbers the object; its owner hears of it, so that owners finding
    // their children by id keep finding them.
    void SetId(DWORD id);
    // Rows of ids read from the file; how many rows there are and what each
    // means is up to the class.
    const std::vector<std::vector<DWORD>>& GetPendingIds() const { return m_pendingIds; }

protected:
    // A child of this object was renumbered from the old id. The base keeps
    // no children by id.
    virtual void ChildIdChanged(CScoreObject& child, DWORD oldId);
    // Makes the ResolveReferences running on this object answer false: a
    // link the data asks for contradicts one already made.
    void RefuseLink() { m_bRefusedLink = true; }

    std::vector<std::vector<DWORD>> m_pendingIds;

private:
    const DWORD m_kind;
    DWORD m_id;
    CScoreObject* m_pOwner = nullptr;
    bool m_bRefusedLink = false;
    BYTE m_selected = 0;
    BYTE m_marked = 0;
    BYTE m_included = 0;
};

} // namespace ov
