#pragma once

// Boxes placed in a staff row of a test. A box released later (when its
// chunk goes) takes itself out of its row's lists, so the boxes forget the
// row again before the row goes: declare the RowBoxes after the rows.

#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"

#include <vector>

namespace ov::test {

class RowBoxes {
public:
    explicit RowBoxes(CChunkBoxPool& pool) : m_pool(pool) {}
    RowBoxes(const RowBoxes&) = delete;
    RowBoxes& operator=(const RowBoxes&) = delete;
    ~RowBoxes()
    {
        for (const int index : m_indices) {
            if (CChunkBox* box = m_pool.FindRecord(index))
                box->SetRow(nullptr);
        }
    }

    // The box of the index now lies in the row.
    void Place(int index, CENFStaff& row)
    {
        m_pool.GetRecord(index).SetRow(&row);
        m_indices.push_back(index);
    }

private:
    CChunkBoxPool& m_pool;
    std::vector<int> m_indices;
};

} // namespace ov::test
