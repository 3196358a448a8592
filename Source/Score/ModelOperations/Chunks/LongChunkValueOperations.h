#pragma once

// The undoable changes of one value of a span's data. Each addresses the
// span by its staff's path (part and staff) and the span's id on the chunk
// level, finds it in the staff's span list at every application (false
// when it is gone) and keeps the value it replaces: the inverse is the same
// class with old and new exchanged.
//   COpLongChunkProperty: a numbered property, numbered as the span class's
//   GetProperty / SetProperty number them. A later change of the same
//   property that starts where this one ends merges into it.
//   COpLongChunkBasePitchEx: the vertical base position (a staff-step
//   code); a later change that starts where this one ends merges into it,
//   so a drag is one undo step.
//   COpLongChunkUncommonName: the span's custom text.
//   COpHideLongChunk: the span's own hidden flag.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class CLongChunkData;

// What the four share: the span's path and its lookup.
class CLongChunkValueAtom : public CScoreAtomOperation {
protected:
    CLongChunkValueAtom(DWORD mergeKind, CLongChunkData& span);
    explicit CLongChunkValueAtom(DWORD mergeKind);
    // The span the path names; none when the path does not resolve or the
    // staff no longer holds it.
    CLongChunkData* ResolveSpan();
};

class COpLongChunkProperty final : public CLongChunkValueAtom {
public:
    // The span's present value of the property becomes the old value.
    COpLongChunkProperty(CLongChunkData& span, int property, int value);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CLongChunkData::SetProperty (number, value).
    bool Apply() override;
    bool CanMerge(const COperation& later) const override;
    void Merge(std::unique_ptr<COperation> later) override;

private:
    COpLongChunkProperty(int property, int oldValue, int value);

    int m_property;
    int m_oldValue;
    int m_value;
};

class COpLongChunkBasePitchEx final : public CLongChunkValueAtom {
public:
    COpLongChunkBasePitchEx(CLongChunkData& span, int pitch);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CLongChunkData::SetBasePitchDirect.
    bool Apply() override;
    bool CanMerge(const COperation& later) const override;
    void Merge(std::unique_ptr<COperation> later) override;

private:
    COpLongChunkBasePitchEx(int pitch, int oldPitch);

    int m_pitch;
    int m_oldPitch;
};

class COpLongChunkUncommonName final : public CLongChunkValueAtom {
public:
    COpLongChunkUncommonName(CLongChunkData& span, const CString& name);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CLongChunkData::SetUncommonNameDirect.
    bool Apply() override;

private:
    COpLongChunkUncommonName(const CString& oldName, const CString& name);

    CString m_oldName;
    CString m_name;
};

class COpHideLongChunk final : public CLongChunkValueAtom {
public:
    // The span's own flag (not what a tie derives from its heads) becomes
    // the old value.
    COpHideLongChunk(CLongChunkData& span, bool hidden);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CLongChunkData::SetHiddenState.
    bool Apply() override;

private:
    COpHideLongChunk(BYTE oldHidden, BYTE hidden);

    BYTE m_oldHidden;
    BYTE m_hidden;
};

} // namespace ov
