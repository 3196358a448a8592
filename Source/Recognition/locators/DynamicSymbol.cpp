/*
 * Passes an item's rectangle and mark type to the builder, unless the type is 0.
 */
#include "Recognition/locators/DynamicSymbol.h"

#include "Recognition/ScoreBuilder.h"

namespace ov {

void CDynamicSymbol::ExportItem(int i, CScoreBuilder& builder, int cursor)
{
    if (m_exportType != 0)
        builder.AddDynamics(cursor, GetAt(i)->rect, m_exportType);
}

} // namespace ov
