#pragma once

// CMidiAtomOperation: an atom on the MIDI model. It addresses its target by
// a path of five ids (MIDI part, system, track, measure, event) and resolves
// it at every application; every MIDI-side operation class derives from it.
// Applying: resolve the path (failure: false), change the target, true.

#include "Score/ModelOperations/AtomOperation.h"

#include <array>

namespace ov {

class IMidiEditModel;
class IMidiPathObject;

struct SMidiPath {
    enum ELevel { kPart, kSystem, kTrack, kMeasure, kEvent, kLevelCount };

    std::array<DWORD, kLevelCount> ids{};
    // Valid only right after a resolution.
    std::array<IMidiPathObject*, kLevelCount> objects{};
};

// Fills the path's objects from its ids. The depth says how far it goes:
// 0 only the part, 1 also the system, 2 also the track, 3 also the measure,
// 4 also the event. A part id 0 (or a depth below 0) resolves nothing and
// succeeds.
bool ResolveMidiPath(IMidiEditModel* model, int depth, SMidiPath& path);

class CMidiAtomOperation : public CAtomOperation {
public:
    static constexpr int kEventDepth = 4;

    using CAtomOperation::CAtomOperation;

    // The MIDI model := the document's (none without a document).
    void AttachToDocument(IOperationDocument* document) override;
    // Same merge kind (not 0), both MIDI atoms, all five path ids equal.
    bool IsSameTarget(const CAtomOperation& other) const override;
    std::size_t GetTargetHash() const override { return HashWithIds(m_path.ids); }

    IMidiEditModel* GetMidiModel() const { return m_pMidi; }
    void SetMidiModel(IMidiEditModel* model) { m_pMidi = model; }
    int GetDepth() const { return m_depth; }
    void SetDepth(int depth) { m_depth = depth; }
    const SMidiPath& GetPath() const { return m_path; }

    // Captures ids from live objects. The measure: its track's part, its
    // system, its track and itself.
    static void CaptureMidiMeasurePath(const IMidiPathObject& measure, SMidiPath& path);
    static void CaptureMidiPart(const IMidiPathObject& part, SMidiPath& path);
    // The system and, withPart, its part.
    static void CaptureMidiSystem(const IMidiPathObject& system, SMidiPath& path, bool withPart);
    // The track and its part.
    static void CaptureMidiTrack(const IMidiPathObject& track, SMidiPath& path);

protected:
    SMidiPath& Path() { return m_path; }
    // Resolves the own path in the atom's model.
    bool ResolveTargets();
    // What every inverse keeps: path ids, model, merge kind and depth.
    void CopyPathInto(CMidiAtomOperation& inverse) const;

private:
    SMidiPath m_path;
    IMidiEditModel* m_pMidi = nullptr;
    int m_depth = kEventDepth;
};

} // namespace ov
