#pragma once

// The undoable changes of a measure column's own values: its width
// (COpSystemResize) and one numbered value (COpSystemFavSysParam). Each keeps
// the value it replaces, read from the live column when it is made, and its
// inverse puts that value back.

#include "Score/Operations/ScoreAtomOperation.h"

namespace ov {

class CSystem;

class COpSystemResize final : public CScoreAtomOperation {
public:
    COpSystemResize(CSystem& system, int width);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CSystem::SetWidth with the new width.
    bool Apply() override;

private:
    COpSystemResize(int width, int oldWidth);

    int m_width;
    int m_oldWidth;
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
