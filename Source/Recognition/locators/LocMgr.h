#pragma once

// The base of every locator: the found symbols of one kind on one page, each
// an item that starts with its staff and rectangle. Passes add items while
// they scan the page and ask whether a box is already taken; the page store
// makes each locator paint its items into the occupancy mask and, at the end
// of the page, export them to the page score builder, sorted by staff and,
// within a staff, from the rightmost item leftward.

#include "Mac/MacMFC/Rect.h"
#include "Recognition/Box.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ov {

class CLocPage;
class CLocPageMask;
class CScoreBuilder;

// The located-symbol record every item begins with. Items of the locators
// derive from it and are deleted through it.
struct TLocMgrData {
    TLocMgrData() = default;
    TLocMgrData(int staffNumber, const CRect& box)
        : staff(staffNumber)
        , rect(box)
    {
    }
    virtual ~TLocMgrData() = default;

    // Page-wide staff number (index of the staff store, from the top).
    std::int32_t staff = 0;
    // Bounding rectangle in page pixels, right and bottom exclusive.
    CRect rect;
};

// An item with one signed value (clef kind, fingering digit, measure count).
struct TLocMgrValueItem : TLocMgrData {
    TLocMgrValueItem(int staffNumber, const CRect& box, int v)
        : TLocMgrData(staffNumber, box)
        , value(v)
    {
    }
    std::int32_t value = 0;
};

// An item with an 8-bit kind (measure repeats, segno "S" and coda "C").
struct TLocMgrKindItem : TLocMgrData {
    TLocMgrKindItem(int staffNumber, const CRect& box, std::uint8_t k)
        : TLocMgrData(staffNumber, box)
        , kind(k)
    {
    }
    std::uint8_t kind = 0;
};

class CLocMgr {
public:
    explicit CLocMgr(CLocPage* page)
        : m_pPage(page)
    {
    }
    virtual ~CLocMgr();
    CLocMgr(const CLocMgr&) = delete;
    CLocMgr& operator=(const CLocMgr&) = delete;

    // Negative when item i goes before item j: staff ascending, then left
    // edge descending.
    virtual int CompareItems(int i, int j) const;
    virtual void SwapItems(int i, int j);
    virtual int GetCount() const;
    // Hands item i to the builder on staff cursor `cursor`; nothing here.
    virtual void ExportItem(int i, CScoreBuilder& builder, int cursor);
    virtual void RemoveAll();
    // Selection sort by CompareItems (not stable).
    virtual void Sort();
    // Sorts with the base sort, points the cursor at each new staff and
    // exports its items. A staff the builder refuses to point at is skipped
    // whole, so its items never land on the staff before it.
    virtual void ExportAll(CScoreBuilder& builder, int cursor);
    virtual void MaskItems(CLocPageMask& mask);
    // The largest area any item's rectangle shares with the box.
    virtual std::int32_t MaxOverlap(const CBox& box) const;

    // Appends, unsorted, with no test for duplicates.
    void AddItem(int staff, const CRect& rect, int value);
    void AddKindItem(int staff, const CRect& rect, std::uint8_t kind);
    // Throw CLocExc_BadNum(n) when n is outside 0 .. count - 1.
    TLocMgrData* GetAt(int n) const;
    // Takes item n out (later items move down) and gives it to the caller.
    std::unique_ptr<TLocMgrData> RemoveAt(int n);

    CLocPage* GetPage() const { return m_pPage; }

protected:
    // Appends an item made by a locator of its own kind.
    void Append(std::unique_ptr<TLocMgrData> item);
    // Puts the item at index n (0 .. count; later items move up).
    void InsertAt(int n, std::unique_ptr<TLocMgrData> item);
    // The base selection sort, whatever Sort a locator overrides.
    void SortItems();

private:
    void CheckIndex(int n) const;

    std::vector<std::unique_ptr<TLocMgrData>> m_items;
    CLocPage* m_pPage = nullptr;
};

} // namespace ov
