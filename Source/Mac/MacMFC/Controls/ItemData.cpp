/*
 * Converts item data between a pointer-sized number and the void-pointer QVariant kept in an item.
 */
#include "Mac/MacMFC/Controls/ItemData.h"

namespace ov {

QVariant MakeItemData(DWORD_PTR value)
{
    return QVariant::fromValue(reinterpret_cast<void*>(value));
}

bool ReadItemData(const QVariant& data, DWORD_PTR* pValue)
{
    if (!data.isValid())
        return false;
    // convert changes the variant in place, so it works on a copy.
    QVariant pointer = data;
    if (pointer.userType() != QMetaType::VoidStar && !pointer.convert(QMetaType::VoidStar))
        return false;
    *pValue = reinterpret_cast<DWORD_PTR>(pointer.value<void*>());
    return true;
}

} // namespace ov
