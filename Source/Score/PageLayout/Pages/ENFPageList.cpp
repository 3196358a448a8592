/*
 * Owns pages by unique pointer, so returned raw pointers survive Append but dangle once Clear or
 * Truncate drops their page.
 */
#include "Score/PageLayout/Pages/ENFPageList.h"

#include "Score/PageLayout/Pages/ENFPage.h"

namespace ov {

CENFPageList::CENFPageList() = default;

// Defined here because deleting the pages needs the complete CENFPage.
CENFPageList::~CENFPageList() = default;

void CENFPageList::Clear()
{
    m_pages.clear();
}

void CENFPageList::Truncate(int count)
{
    // A larger count would make resize append null pages.
    if (count >= 0 && count < GetCount())
        m_pages.resize(static_cast<std::size_t>(count));
}

CENFPage* CENFPageList::Append(std::unique_ptr<CENFPage> page)
{
    m_pages.push_back(std::move(page));
    return m_pages.back().get();
}

CENFPage* CENFPageList::Get(int index) const
{
    return index >= 0 && index < GetCount() ? m_pages[static_cast<std::size_t>(index)].get() : nullptr;
}

CENFPage* CENFPageList::GetFirst() const
{
    return Get(0);
}

CENFPage* CENFPageList::GetLast() const
{
    // An empty list asks for -1 and gets none.
    return Get(GetCount() - 1);
}

} // namespace ov
