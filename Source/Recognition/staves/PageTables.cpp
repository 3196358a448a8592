/*
 * Gives each page empty tables by assigning fresh values into those already allocated, so a raw
 * pointer to a table stays valid from one Obtain to the next, but not past Release.
 */
#include "Recognition/staves/PageTables.h"

namespace ov {

void SPageTables::Obtain()
{
    if (m_pStaveTable == nullptr)
        m_pStaveTable = std::make_unique<TStaveTable>();
    else
        *m_pStaveTable = TStaveTable();
    if (m_pBarlinesOnPage == nullptr)
        m_pBarlinesOnPage = std::make_unique<TBarlineTable>();
    else
        *m_pBarlinesOnPage = TBarlineTable();
    if (m_pSpaceBarLines == nullptr)
        m_pSpaceBarLines = std::make_unique<TBarlineTable>();
    else
        *m_pSpaceBarLines = TBarlineTable();
}

void SPageTables::Release()
{
    m_pStaveTable.reset();
    m_pBarlinesOnPage.reset();
    m_pSpaceBarLines.reset();
}

} // namespace ov
