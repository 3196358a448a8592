#pragma once

// COperation: the base of every undoable change. A multi-operation
// (CMultiOperation) is one user command, an atom (CAtomOperation) one change
// of one model object. Operations hold ids, never model pointers across two
// applications, and look their targets up again whenever they are applied.
//
// Applied on the thread that owns the model they change; no locks.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

#include <memory>

namespace ov {

class COperation {
public:
    // Merge kinds: an earlier atom of a kind absorbs a later one of the same
    // kind and target that continues its change. 0 never merges; 3 is not
    // used.
    static constexpr DWORD kMergeNone = 0;
    // The position of a chunk in its measure.
    static constexpr DWORD kMergeMeasureChunkMove = 1;
    // The width of a system.
    static constexpr DWORD kMergeSystemResize = 2;
    // The length of a stem.
    static constexpr DWORD kMergeStemHeight = 4;
    // The vertical position of a span, a single-symbol chunk or a rest.
    static constexpr DWORD kMergeVerticalPosition = 5;
    // One point of a shape: an arc's control point, one end of a beam, a
    // jump symbol's position (selector: point index or beam end).
    static constexpr DWORD kMergeShapePoint = 6;
    // One numbered property of a span (selector: property number).
    static constexpr DWORD kMergeSpanProperty = 7;
    // One numbered parameter of a note head (selector: parameter number).
    static constexpr DWORD kMergeNoteParam = 8;

    // Unnamed.
    COperation() = default;
    // Named by a string-table id; no name text.
    explicit COperation(UINT nameId) : m_nameId(nameId) {}
    // Named by a text; name id 0.
    explicit COperation(const CString& name) : m_name(name) {}
    virtual ~COperation() = default;

    COperation(const COperation&) = delete;
    COperation& operator=(const COperation&) = delete;

    // A new operation that undoes this one when applied after it.
    virtual std::unique_ptr<COperation> CreateInverse() const = 0;
    // Applies the operation to the current model; true on success.
    virtual bool Apply() = 0;
    // Whether this atom can absorb the later one; false in the base.
    virtual bool CanMerge(const COperation& later) const;
    // Takes the later atom's new value; the later atom is destroyed with the
    // call. The base takes nothing.
    virtual void Merge(std::unique_ptr<COperation> later);
    // Drops the cached target objects; the base caches none.
    virtual void ForgetTargets();

    const CString& GetName() const { return m_name; }
    // The string-table text of the name id; empty for id 0 and for an id
    // without a text.
    CString LoadNameText() const;
    UINT GetNameId() const { return m_nameId; }
    DWORD GetMergeKind() const { return m_mergeKind; }

protected:
    // A mergeable class sets its kind in its constructor.
    void SetMergeKind(DWORD kind) { m_mergeKind = kind; }

private:
    CString m_name;
    UINT m_nameId = 0;
    DWORD m_mergeKind = kMergeNone;
};

} // namespace ov
