/*
 * Turns property items into short strings that begin with a type mark, and builds sample items for
 * table-driven tests. ValueText picks a branch by the item's type code, downcasts, and hands fonts
 * to FontText and byte vectors to BytesText. EveryItemType pairs a filled item, made through
 * MakeItem, with a default-constructed one. Command items have a text in ValueText but no row in
 * that table.
 */
#pragma once

// Test helpers: a readable text of an item's current or edited value, so
// that tables can compare values of every type alike, and the making of
// items with a current value.

#include "Resources/Properties/PropertyItem_binary.h"
#include "Resources/Properties/PropertyItem_bool.h"
#include "Resources/Properties/PropertyItem_command.h"
#include "Resources/Properties/PropertyItem_double.h"
#include "Resources/Properties/PropertyItem_dword.h"
#include "Resources/Properties/PropertyItem_filepath.h"
#include "Resources/Properties/PropertyItem_font.h"
#include "Resources/Properties/PropertyItem_int.h"
#include "Resources/Properties/PropertyItem_string.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ov {

// Writes the numeric fields first and the face name last. MakeFont(-17, "Liberation Serif") gives
// "-17,7,-900,900,700;1,0,1,2,3,4,5,34;Liberation Serif". Bytes behind the name's null are left
// out, so leftovers there do not make two fonts differ.
inline std::string FontText(const LOGFONT& font)
{
    // The search is bounded by the array's size, so a name that fills it without a null is not
    // read beyond its end.
    const char* end = std::find(font.lfFaceName, font.lfFaceName + LF_FACESIZE, '\0');
    std::string text = QString::asprintf("%d,%d,%d,%d,%d;%d,%d,%d,%d,%d,%d,%d,%d;", font.lfHeight, font.lfWidth,
                                         font.lfEscapement, font.lfOrientation, font.lfWeight, font.lfItalic,
                                         font.lfUnderline, font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision,
                                         font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily)
                           .toStdString();
    if (end == font.lfFaceName + LF_FACESIZE)
        return text + "<unterminated>";
    return text + std::string(font.lfFaceName, end);
}

inline std::string BytesText(const std::vector<BYTE>& bytes)
{
    // The explicit size keeps zero bytes inside the data: {0, 0xFF, 0x10, 0, 7} becomes
    // "00ff100007". An empty vector gives an empty text.
    const QByteArray array(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    return array.toHex().toStdString();
}

// "<type>:<value>" of the current (or edited) copy.
inline std::string ValueText(const CPropertyItem& item, bool edited = false)
{
    // The casts below are unchecked, so an item's type code must match its real class.
    switch (item.m_typeCode) {
    case kPropertyTypeBool: {
        const auto& bool_ = static_cast<const CPropertyItem_bool&>(item);
        // std::to_string promotes a small integer to int, so the text is "b:1" and not a raw
        // character.
        return "b:" + std::to_string(edited ? bool_.m_edited : bool_.m_current);
    }
    case kPropertyTypeInt: {
        const auto& int_ = static_cast<const CPropertyItem_int&>(item);
        return "i:" + std::to_string(edited ? int_.m_edited : int_.m_current);
    }
    case kPropertyTypeDword: {
        const auto& dword = static_cast<const CPropertyItem_dword&>(item);
        return "2:" + std::to_string(edited ? dword.m_edited : dword.m_current);
    }
    case kPropertyTypeDouble: {
        const auto& double_ = static_cast<const CPropertyItem_double&>(item);
        // Four fixed decimals, whatever the locale: 1234.56 reads "d:1234.5600". Differences
        // beyond the fourth decimal can vanish, as 3.25 and 3.25001 both give "d:3.2500".
        return "d:" + QString::number(edited ? double_.m_edited : double_.m_current, 'f', 4).toStdString();
    }
    case kPropertyTypeString:
    case kPropertyTypeFilePath: {
        const auto& string = static_cast<const CPropertyItem_string&>(item);
        // Both types are read through the string class, so the type code itself serves as the mark
        // and keeps a path apart from a string with the same text.
        return std::string(1, static_cast<char>(item.m_typeCode)) + ":" +
               (edited ? string.m_edited : string.m_current).ToStdString();
    }
    case kPropertyTypeBinary: {
        const auto& binary = static_cast<const CPropertyItem_binary&>(item);
        return "a:" + BytesText(edited ? binary.m_edited : binary.m_current);
    }
    case kPropertyTypeFont: {
        const auto& font = static_cast<const CPropertyItem_font&>(item);
        return "f:" + FontText(edited ? font.m_edited : font.m_current);
    }
    case kPropertyTypeCommand:
        // A command has no current or edited copy here, so `edited` makes no difference.
        return "c:" + std::to_string(static_cast<const CPropertyItem_command&>(item).m_commandId);
    default:
        // Items of unhandled types all share this text and so compare equal whatever they hold.
        return "?";
    }
}

// Neighbouring fields get different numbers, so that a reader or writer that swaps two of them
// changes the text.
inline LOGFONT MakeFont(int height, const char* face)
{
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWidth = 7;
    font.lfEscapement = -900;
    font.lfOrientation = 900;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfUnderline = 0;
    font.lfStrikeOut = 1;
    font.lfCharSet = 2;
    font.lfOutPrecision = 3;
    font.lfClipPrecision = 4;
    font.lfQuality = 5;
    font.lfPitchAndFamily = 0x22;
    // Copies at most LF_FACESIZE - 1 characters. The struct was zeroed above, so the last byte
    // stays null and a longer name is cut but still terminated.
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// Sets the id and the current value only; the edited copy stays as the constructor left it, so
// ValueText with `edited` does not show `current`. The caller owns the item through the base class
// pointer.
template <typename Item, typename Value>
std::unique_ptr<CPropertyItem> MakeItem(UINT id, Value current)
{
    auto item = std::make_unique<Item>();
    item->m_id = id;
    item->m_current = current;
    return item;
}

// One item of every type with a value that tells it from the zero values.
struct TypedValueCase {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. Each call makes a
    // new item, so tests can change theirs without touching the table.
    std::unique_ptr<CPropertyItem> (*make)(UINT id);
    // Another item of the same type with its zero value.
    std::unique_ptr<CPropertyItem> (*makeEmpty)();
};

inline const std::vector<TypedValueCase>& EveryItemType()
{
    // Built once, on the first call, and kept until the program ends, so references into it stay
    // valid.
    static const std::vector<TypedValueCase> cases = {
        {"bool", [](UINT id) { return MakeItem<CPropertyItem_bool>(id, BYTE{1}); },
         [] { return std::unique_ptr<CPropertyItem>(new CPropertyItem_bool); }},
        {"int", [](UINT id) { return MakeItem<CPropertyItem_int>(id, -123456); },
         [] { return std::unique_ptr<CPropertyItem>(new CPropertyItem_int); }},
        {"dword", [](UINT id) { return MakeItem<CPropertyItem_dword>(id, DWORD{0xFF8040C0}); },
         [] { return std::unique_ptr<CPropertyItem>(new CPropertyItem_dword); }},
        {"double", [](UINT id) { return MakeItem<CPropertyItem_double>(id, 1234.56); },
         [] { return std::unique_ptr<CPropertyItem>(new CPropertyItem_double); }},
        {"string", [](UINT id) { return MakeItem<CPropertyItem_string>(id, CString("Präludium in C")); },
         [] { return std::unique_ptr<CPropertyItem>(new CPropertyItem_string); }},
        {"filepath",
         [](UINT id) { return MakeItem<CPropertyItem_filepath>(id, CString("/home/anna/Lieder/Nr 1.enf")); },
         [] { return std::unique_ptr<CPropertyItem>(new CPropertyItem_filepath); }},
        {"binary", [](UINT id) { return MakeItem<CPropertyItem_binary>(id, std::vector<BYTE>{0, 0xFF, 0x10, 0, 7}); },
         [] { return std::unique_ptr<CPropertyItem>(new CPropertyItem_binary); }},
        {"font", [](UINT id) { return MakeItem<CPropertyItem_font>(id, MakeFont(-17, "Liberation Serif")); },
         [] { return std::unique_ptr<CPropertyItem>(new CPropertyItem_font); }},
    };
    return cases;
}

} // namespace ov
