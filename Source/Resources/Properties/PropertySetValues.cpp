// CPropertySet's getters and setters by id. Getters run on any thread and
// read under the set's lock; texts and bytes leave as deep copies, since a
// CString shares its buffer through a plain reference count.

#include "Resources/Properties/PropertySet.h"

#include "Resources/Properties/PropertyItem_binary.h"
#include "Resources/Properties/PropertyItem_bool.h"
#include "Resources/Properties/PropertyItem_double.h"
#include "Resources/Properties/PropertyItem_dword.h"
#include "Resources/Properties/PropertyItem_int.h"
#include "Resources/Properties/PropertyItem_string.h"

namespace ov {

namespace {

// Builds a new buffer from pointer and length, so the result shares no reference count with the
// source and a zero byte inside the text does not cut it short.
CString DeepCopy(const CString& text)
{
    return CString(static_cast<const char*>(text), text.GetLength());
}

} // namespace

std::vector<BYTE> CPropertySet::GetBinary(UINT id) const
{
    // The lock is held until the returned vector has been copied, since the return value is built
    // before the locker is destroyed.
    QReadLocker lock(&m_valueLock);
    const auto* item = FindTyped<CPropertyItem_binary>(id, kPropertyTypeBinary);
    return item != nullptr ? item->m_current : std::vector<BYTE>();
}

bool CPropertySet::GetBool(UINT id) const
{
    QReadLocker lock(&m_valueLock);
    const auto* item = FindTyped<CPropertyItem_bool>(id, kPropertyTypeBool);
    // The item holds a number; any nonzero value counts as true.
    return item != nullptr && item->m_current != 0;
}

double CPropertySet::GetDouble(UINT id) const
{
    QReadLocker lock(&m_valueLock);
    const auto* item = FindTyped<CPropertyItem_double>(id, kPropertyTypeDouble);
    return item != nullptr ? item->m_current : -1.0;
}

DWORD CPropertySet::GetDword(UINT id) const
{
    QReadLocker lock(&m_valueLock);
    const auto* item = FindTyped<CPropertyItem_dword>(id, kPropertyTypeDword);
    return item != nullptr ? item->m_current : 0;
}

int CPropertySet::GetInt(UINT id) const
{
    QReadLocker lock(&m_valueLock);
    const auto* item = FindTyped<CPropertyItem_int>(id, kPropertyTypeInt);
    // -1 can also be a real value, so the caller cannot tell it from a missing item.
    return item != nullptr ? item->m_current : -1;
}

CString CPropertySet::GetString(UINT id) const
{
    QReadLocker lock(&m_valueLock);
    // FindTyped compares type codes, not classes, so a file-path item is refused here although it
    // derives from the string item.
    const auto* item = FindTyped<CPropertyItem_string>(id, kPropertyTypeString);
    return item != nullptr ? DeepCopy(item->m_current) : CString("error");
}

void CPropertySet::SetBinary(UINT id, const std::vector<BYTE>& bytes)
{
    // The lookup takes no lock, because the maps stay fixed after definition; only the value is
    // guarded.
    auto* item = FindTyped<CPropertyItem_binary>(id, kPropertyTypeBinary);
    if (item == nullptr)
        return;
    {
        // The inner scope ends the write lock before SaveChanged takes the same lock for reading;
        // asking for it while still holding this one would deadlock.
        QWriteLocker lock(&m_valueLock);
        item->m_current = bytes;
    }
    SaveChanged(*item);
}

void CPropertySet::SetBool(UINT id, bool value)
{
    auto* item = FindTyped<CPropertyItem_bool>(id, kPropertyTypeBool);
    if (item == nullptr)
        return;
    {
        QWriteLocker lock(&m_valueLock);
        item->m_current = value ? 1 : 0;
    }
    SaveChanged(*item);
}

void CPropertySet::SetDword(UINT id, DWORD value)
{
    auto* item = FindTyped<CPropertyItem_dword>(id, kPropertyTypeDword);
    if (item == nullptr)
        return;
    {
        QWriteLocker lock(&m_valueLock);
        item->m_current = value;
    }
    SaveChanged(*item);
}

void CPropertySet::SetInt(UINT id, int value)
{
    auto* item = FindTyped<CPropertyItem_int>(id, kPropertyTypeInt);
    if (item == nullptr)
        return;
    {
        QWriteLocker lock(&m_valueLock);
        item->m_current = value;
    }
    SaveChanged(*item);
}

void CPropertySet::SetString(UINT id, const CString& text)
{
    auto* item = FindTyped<CPropertyItem_string>(id, kPropertyTypeString);
    if (item == nullptr)
        return;
    // The copy is made before the lock: a text shared with the caller's
    // strings would tie the item to their reference count.
    const CString copy = DeepCopy(text);
    {
        QWriteLocker lock(&m_valueLock);
        // The item shares this buffer only with the local copy, which is gone when the function
        // returns; GetString meanwhile makes its own deep copy and leaves the count alone.
        item->m_current = copy;
    }
    SaveChanged(*item);
}

} // namespace ov
