// The kit's splitter services declared in Mac/MacMFC/Controls/
// SplitterKitServices.h: the splitter windows' widget and the ratio
// operations of QtKit/SplitterOperations.h.

#include "Mac/MacMFC/Controls/SplitterKitServices.h"

#include "QtKit/Views/OVQtSplitter.h"
#include "QtKit/Views/SplitterOperations.h"

namespace ov {

QSplitter* AfxCreateSplitterWidget()
{
    return new OVQtSplitter(Qt::Vertical);
}

float AfxGetSplitterRatio(const QSplitter* pSplitter)
{
    return GetSplitterRatio(pSplitter);
}

void AfxSetSplitterRatio(QSplitter* pSplitter, float ratio)
{
    SetSplitterRatio(pSplitter, ratio);
}

} // namespace ov
