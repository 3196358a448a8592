#pragma once

// The undoable changes of a measure column's own values: its width
// (COpSystemResize), its multi-measure-rest count (COpSystemSetMultiRest) and
// one numbered value (COpSystemFavSysParam). Each keeps the value it
// replaces, read from the live column when it is made, and its inverse puts
// that value back.

#include "Score/ModelOperations/ScoreAtomOperation.h"

namespace ov {

class CSystem;

class COpSystemResize final : public CScoreAtomOperation {
public:
    COpSystemResize(CSystem& system, int width);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CSystem::SetWidth with the new width.
    bool Apply() override;
    // A later resize of the same column that starts where this one ends: a
    // width drag leaves one atom.
    bool CanMerge(const COperation& later) const override;
    void Merge(std::unique_ptr<COperation> later) override;

private:
    COpSystemResize(int width, int oldWidth);

    int m_width;
    int m_oldWidth;
};

class COpSystemSetMultiRest final : public CScoreAtomOperation {
public:
    COpSystemSetMultiRest(CSystem& system, int count);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CSystem::SetMultiRestValue with the new count.
    bool Apply() override;

private:
    COpSystemSetMultiRest(int count, int oldCount);

    int m_count;
    int m_oldCount;
};

class COpSystemFavSysParam final : public CScoreAtomOperation {
public:
    COpSystemFavSysParam(CSystem& system, int number, int value);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CSystem::SetParamValue with the new value.
    bool Apply() override;

private:
    COpSystemFavSysParam(int number, int value, int oldValue);

    int m_number;
    int m_value;
    int m_oldValue;
};

} // namespace ov
