/*
 * Keeps the items in the order they were added and hands out plain pointers while keeping
 * ownership. GetFirst, GetNext and Rewind share one cursor, so a second walk begun inside another
 * disturbs it; GetAt leaves the cursor alone.
 */
#include "Recognition/RecogList.h"

#include "Recognition/RecogItem.h"

#include <algorithm>

namespace ov {

CRecogList::CRecogList() = default;

CRecogList::~CRecogList() = default;

void CRecogList::AddTail(std::unique_ptr<CRecogItem> item)
{
    if (item != nullptr)
        m_items.push_back(std::move(item));
}

CRecogItem* CRecogList::GetFirst()
{
    m_nNext = 0;
    return GetNext();
}

CRecogItem* CRecogList::GetNext()
{
    // At the end the cursor stays put, so further calls keep giving null.
    if (m_nNext >= m_items.size())
        return nullptr;
    return m_items[m_nNext++].get();
}

bool CRecogList::Rewind()
{
    m_nNext = 0;
    return true;
}

CRecogItem* CRecogList::GetAt(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[static_cast<std::size_t>(index)].get();
}

void CRecogList::RaiseLargestSize(double widthInches, double heightInches)
{
    m_dLargestWidth = std::max(m_dLargestWidth, widthInches);
    m_dLargestHeight = std::max(m_dLargestHeight, heightInches);
}

} // namespace ov
