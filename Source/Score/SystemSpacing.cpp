// CSystem: the column spacing of a measure column.

#include "Score/System.h"

#include "Score/ColumnSpacer.h"

namespace ov {

void CSystem::RunSpacing(COperationRecorder& recorder)
{
    UpdateTiming();
    CColumnSpacer(*this, recorder).Run();
}

} // namespace ov
