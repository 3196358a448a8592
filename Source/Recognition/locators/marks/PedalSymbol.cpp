/*
 * Passes one found pedal mark's rectangle and kind to the score builder.
 */
#include "Recognition/locators/marks/PedalSymbol.h"

#include "Recognition/builder/ScoreBuilder.h"

namespace ov {

void CPedalSymbol::ExportItem(int i, CScoreBuilder& builder, int cursor)
{
    builder.AddPedal(cursor, GetAt(i)->rect, m_kind);
}

} // namespace ov
