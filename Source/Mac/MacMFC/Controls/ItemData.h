#pragma once

// The data a control keeps with each of its items (list-box, combo-box,
// tree and table items): a pointer-sized value stored in the item itself,
// in its user role (Qt::UserRole) as a void pointer, so that it stays with
// its item when items are inserted, removed or sorted.

#include "Mac/MacMFC/WinTypes.h"

#include <QtCore/QVariant>

namespace ov {

// The user role's value for the data.
QVariant MakeItemData(DWORD_PTR value);

// The data of a user role's value: a void pointer, or a value of another
// type that converts to one. False (and *pValue untouched) when the item
// has no such data.
bool ReadItemData(const QVariant& data, DWORD_PTR* pValue);

} // namespace ov
