/*
 * Instantiates the object-pointer list once and reads or writes it through an archive as a count
 * followed by the objects.
 */
#include "Mac/MacMFC/Collections/ObList.h"

#include "Mac/MacMFC/IO/Archive.h"

template class ov::detail::BlockList<ov::CObject*>;

namespace ov {

IMPLEMENT_SERIAL(CObList, CObject, 0)

void CObList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
        // GetNext moves position on, so the loop has no step of its own.
        for (POSITION position = GetHeadPosition(); position != nullptr;)
            ar.WriteObject(GetNext(position));
        return;
    }
    // Nothing is removed first: objects already in the list stay ahead of the loaded ones.
    for (DWORD_PTR count = ar.ReadCount(); count > 0; --count)
        AddTail(ar.ReadObject(nullptr));
}

} // namespace ov
