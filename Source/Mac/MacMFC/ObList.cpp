/*
 * Instantiates the object-pointer list template and defines CObList's class record, with schema 0.
 */
#include "Mac/MacMFC/ObList.h"

template class ov::detail::BlockList<ov::CObject*>;

namespace ov {

IMPLEMENT_SERIAL(CObList, CObject, 0)

} // namespace ov
