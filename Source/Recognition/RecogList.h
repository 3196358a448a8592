#pragma once

// CRecogList: the page list of a recognition run, in run order: a header
// entry, then the pages of its part (the list is flat; a later header
// starts the next part). It owns its items, walks them with a cursor and
// keeps the largest page width and height in inches over its pages, which
// preparing the list fills. One thread at a time.

#include <memory>
#include <vector>

namespace ov {

class CRecogItem;

class CRecogList {
public:
    CRecogList();
    ~CRecogList();
    CRecogList(const CRecogList&) = delete;
    CRecogList& operator=(const CRecogList&) = delete;

    // Appends the item and owns it.
    void AddTail(std::unique_ptr<CRecogItem> item);
    // The first item (the cursor restarts), or null for an empty list.
    CRecogItem* GetFirst();
    // The item after the one returned last, or null at the end.
    CRecogItem* GetNext();
    // Puts the cursor back before the first item; true.
    bool Rewind();
    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    // The item of the index; null out of range.
    CRecogItem* GetAt(int index) const;

    // Inches; 0 until a page raises them.
    double GetLargestWidth() const { return m_dLargestWidth; }
    double GetLargestHeight() const { return m_dLargestHeight; }
    // Each extreme becomes the larger of itself and the page's.
    void RaiseLargestSize(double widthInches, double heightInches);

private:
    std::vector<std::unique_ptr<CRecogItem>> m_items;
    std::size_t m_nNext = 0;
    double m_dLargestWidth = 0.0;
    double m_dLargestHeight = 0.0;
};

} // namespace ov
