#pragma once

// CENFPageList: the laid-out pages of one part, in order, owned by the part
// and rebuilt by every layout of it. GUI thread.

#include <memory>
#include <vector>

namespace ov {

class CENFPage;

class CENFPageList {
public:
    CENFPageList();
    // Deletes the pages.
    ~CENFPageList();

    CENFPageList(const CENFPageList&) = delete;
    CENFPageList& operator=(const CENFPageList&) = delete;

    // Deletes every page.
    void Clear();
    // Keeps the first pages, as many as the count, and deletes the rest.
    void Truncate(int count);
    // Takes the page over and answers it.
    CENFPage* Append(std::unique_ptr<CENFPage> page);
    int GetCount() const { return static_cast<int>(m_pages.size()); }
    // The page at the index, or none.
    CENFPage* Get(int index) const;
    CENFPage* GetFirst() const;
    CENFPage* GetLast() const;

private:
    std::vector<std::unique_ptr<CENFPage>> m_pages;
};

} // namespace ov
