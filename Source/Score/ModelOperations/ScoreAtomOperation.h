#pragma once

// CScoreAtomOperation: an atom on the score model. It addresses its target
// by an id path (ScorePath.h) and caches the path's objects from a capture
// or a resolution until ForgetTargets; every score-side operation class
// derives from it.
//
// Applying follows one pattern (ApplyTarget's callers):
//   1. without a valid cache, resolve the path in the atom's score; fail
//      when it does not resolve;
//   2. a class with a second path resolves it, every time;
//   3. find the target (the deepest cached level, or a lookup of
//      ScorePath.h), fail when it is missing, change the model through the
//      model's own routine, succeed.

#include "Score/ModelOperations/AtomOperation.h"
#include "Score/ModelOperations/ScorePath.h"

namespace ov {

class CScoreAtomOperation : public CAtomOperation {
public:
    using CAtomOperation::CAtomOperation;

    // Clears the cache-valid flag.
    void ForgetTargets() override;
    // The score := the document's score (none without a document).
    void AttachToDocument(IOperationDocument* document) override;
    // Same merge kind (not 0), both score atoms, all seven path ids equal.
    bool IsSameTarget(const CAtomOperation& other) const override;
    std::size_t GetTargetHash() const override { return HashWithIds(m_path.ids); }

    CScore* GetScore() const { return m_pScore; }
    void SetScore(CScore* score) { m_pScore = score; }
    int GetChunkDepth() const { return m_chunkDepth; }
    void SetChunkDepth(int depth) { m_chunkDepth = depth; }
    const SScorePath& GetPath() const { return m_path; }
    bool IsCacheValid() const { return m_cacheValid; }

    // Captures from live objects into the atom's own path or a second path
    // of the class. Filling the own path's part level validates the cache,
    // so the first application uses the captured objects.
    // The measure, its staff, the staff's part and the measure's system.
    void CaptureMeasurePath(CMeasure* measure, SScorePath& path);
    void CapturePart(CPart* part, SScorePath& path);
    // The staff and its part.
    void CaptureStaff(CStaff* staff, SScorePath& path);
    // The system and, withPart, its part.
    void CaptureSystem(CSystem* system, SScorePath& path, bool withPart);
    // One level of the own path: the object's id (0 for none) and the
    // object.
    void SetPathLevel(SScorePath::ELevel level, CScoreObject* object);

protected:
    SScorePath& Path() { return m_path; }
    // Step 1 of applying: the cached path, resolved when the cache is not
    // valid; false when it does not resolve.
    bool ResolveTargets();
    // Copies what every inverse keeps of this atom: path ids, score, merge
    // kind and chunk depth; the inverse's cache is not valid.
    void CopyPathInto(CScoreAtomOperation& inverse) const;
    // A second path of a two-path class, resolved in the atom's score.
    bool ResolveSecondPath(SScorePath& path) const;

private:
    void NoteCapture(const SScorePath& path);

    SScorePath m_path;
    bool m_cacheValid = false;
    CScore* m_pScore = nullptr;
    int m_chunkDepth = 0;
};

} // namespace ov
