#pragma once

// CImgList: the associations of a score's pages with page images, one entry
// per score page in order, and the score's number of parts. Owns its
// entries. GUI thread only.

#include "ImageEditor/Files/ImgItem.h"

#include <memory>
#include <vector>

namespace ov {

class CImgList {
public:
    // Takes the entry over as the last one.
    void AddTail(std::unique_ptr<CImgItem> item) { m_items.push_back(std::move(item)); }
    // Frees every entry.
    void RemoveAll() { m_items.clear(); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    CImgItem* GetAt(int index) const { return m_items[static_cast<std::size_t>(index)].get(); }

    int m_nParts = 1;

private:
    std::vector<std::unique_ptr<CImgItem>> m_items;
};

} // namespace ov
