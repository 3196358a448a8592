// CSystem: the column spacing of a measure column.

#include "Score/Systems/System.h"

#include "Score/Systems/ColumnSpacer.h"

namespace ov {

void CSystem::RunSpacing(COperationRecorder& recorder)
{
    UpdateTiming();
    CColumnSpacer(*this, recorder).Run();
}

} // namespace ov
