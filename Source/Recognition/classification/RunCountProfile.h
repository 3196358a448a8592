#pragma once

// CRunCountProfile: the number of ink runs on each row (or column) of a
// view and their total. The counts are kept while the number of lines
// stays. One thread.

#include <cstdint>
#include <memory>

namespace ov {

class CPictureInterface;

class CRunCountProfile {
public:
    void CountRowRuns(const CPictureInterface& view);
    void CountColumnRuns(const CPictureInterface& view);

    int GetLineCount() const { return m_nLines; }
    // Ink runs of line i; 0 outside.
    std::int32_t GetCount(int line) const;
    std::int32_t GetTotal() const { return m_nTotal; }

private:
    void Count(const CPictureInterface& view, bool rows);

    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    std::int32_t m_nLines = 0;
    std::unique_ptr<std::int32_t[]> m_pCounts;
    std::int32_t m_nTotal = 0;
};

} // namespace ov
