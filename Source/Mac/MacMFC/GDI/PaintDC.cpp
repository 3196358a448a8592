/*
 * Defines a paint context that ignores its window argument.
 */
#include "Mac/MacMFC/GDI/PaintDC.h"

namespace ov {

IMPLEMENT_DYNAMIC(CPaintDC, CDC)

CPaintDC::CPaintDC(CWnd*)
{
}

CPaintDC::~CPaintDC() = default;

} // namespace ov
