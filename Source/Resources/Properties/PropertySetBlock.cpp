// CPropertySet's settings blocks inside score streams.

#include "Resources/Properties/PropertySet.h"

#include "Resources/Properties/PropertyItem_binary.h"
#include "Resources/Properties/PropertyItem_bool.h"
#include "Resources/Properties/PropertyItem_double.h"
#include "Resources/Properties/PropertyItem_dword.h"
#include "Resources/Properties/PropertyItem_filepath.h"
#include "Resources/Properties/PropertyItem_font.h"
#include "Resources/Properties/PropertyItem_int.h"
#include "Resources/Properties/PropertyItem_string.h"
#include "Resources/Properties/PropertyStream.h"

namespace ov {

namespace {

// An item that can read the body of an entry beginning with the type code,
// for stepping over entries of ids the set does not hold; null for a byte
// that is no type code with a body.
std::unique_ptr<CPropertyItem> MakeEntryReader(BYTE typeCode)
{
    switch (typeCode) {
    case kPropertyTypeDword:
        return std::make_unique<CPropertyItem_dword>();
    case kPropertyTypeBinary:
        return std::make_unique<CPropertyItem_binary>();
    case kPropertyTypeBool:
        return std::make_unique<CPropertyItem_bool>();
    case kPropertyTypeDouble:
        return std::make_unique<CPropertyItem_double>();
    case kPropertyTypeFont:
        return std::make_unique<CPropertyItem_font>();
    case kPropertyTypeInt:
        return std::make_unique<CPropertyItem_int>();
    case kPropertyTypeFilePath:
        return std::make_unique<CPropertyItem_filepath>();
    case kPropertyTypeString:
        return std::make_unique<CPropertyItem_string>();
    default:
        return nullptr;
    }
}

} // namespace

void CPropertySet::WriteBlock(IPropertyStreamWriter& writer) const
{
    QReadLocker lock(&m_valueLock);
    for (const auto& entry : m_items) {
        WriteStreamDword(writer, entry.first);
        entry.second->WriteToStream(writer);
    }
    WriteStreamDword(writer, 0);
}

void CPropertySet::ReadBlock(IPropertyStreamReader& reader)
{
    QWriteLocker lock(&m_valueLock);
    // Every pass reads a 4-byte id, and a stream read past its end gives 0,
    // so the loop ends on any input.
    for (DWORD id = ReadStreamDword(reader); id != 0; id = ReadStreamDword(reader)) {
        const BYTE typeCode = ReadStreamByte(reader);
        reader.ReadBigEndian(nullptr, -1);
        // An entry stored with another type than the item's is stepped over
        // by its own type, so that the item keeps its value and the entries
        // after it are read from where they begin.
        CPropertyItem* item = FindItem(id);
        if (item != nullptr && item->m_typeCode == typeCode) {
            item->ReadFromStream(reader);
            continue;
        }
        if (std::unique_ptr<CPropertyItem> skipped = MakeEntryReader(typeCode))
            skipped->ReadFromStream(reader);
    }
}

} // namespace ov
