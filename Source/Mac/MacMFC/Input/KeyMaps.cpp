/*
 * Fills and serves two independent lookup tables, one from Qt key codes to virtual-key bytes and
 * one back. The tables start empty, and the two build functions write into the same process-wide
 * maps that the const accessors hand out. QtKeyFromVirtualKey fills the reverse table on demand,
 * whereas a reader of the forward table must have called its build function first. The two
 * directions are not exact inverses, since several keys can share one code.
 */
#include "Mac/MacMFC/Input/KeyMaps.h"

#include <Qt>

namespace ov {

namespace {

// A function-local static is made on the first call, so no static initialisation order matters.
// The reference stays valid while the map is filled.
std::map<int, BYTE>& QtToVirtualKeyMap()
{
    static std::map<int, BYTE> map;
    return map;
}

std::map<BYTE, int>& VirtualKeyToQtMap()
{
    static std::map<BYTE, int> map;
    return map;
}

} // namespace

const std::map<int, BYTE>& QtKeyToVirtualKeyTable()
{
    return QtToVirtualKeyMap();
}

const std::map<BYTE, int>& VirtualKeyToQtKeyTable()
{
    return VirtualKeyToQtMap();
}

// Rows are assigned, not inserted, so a repeated call just writes the same values again.
BOOL BuildQtToVirtualKeyMap()
{
    std::map<int, BYTE>& map = QtToVirtualKeyMap();
    // Qt's codes for digits and capital letters equal the virtual-key codes (Key_A is 0x41), so
    // the cast alone converts them.
    for (int key = Qt::Key_0; key <= Qt::Key_9; ++key)
        map[key] = static_cast<BYTE>(key);
    for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key)
        map[key] = static_cast<BYTE>(key);
    // F1 to F15 become 0x70 to 0x7E.
    for (int i = 0; i < 15; ++i)
        map[Qt::Key_F1 + i] = static_cast<BYTE>(0x70 + i);
    // Left, Up, Right and Down are consecutive in both numberings.
    for (int i = 0; i < 4; ++i)
        map[Qt::Key_Left + i] = static_cast<BYTE>(0x25 + i);

    // The braces, not the brackets, and the grave accent carry the OEM codes,
    // and the equals sign has 0x92: the keyboard handlers expect these codes.
    const std::pair<int, BYTE> rows[] = {
        {Qt::Key_Tab, 0x09},        {Qt::Key_CapsLock, 0x14},  {Qt::Key_Shift, 0x10},
        {Qt::Key_Control, 0x11},    {Qt::Key_Backspace, 0x08}, {Qt::Key_Enter, 0x0D},
        {Qt::Key_Return, 0x0D},     {Qt::Key_Space, 0x20},     {Qt::Key_BraceLeft, 0xDB},
        {Qt::Key_BraceRight, 0xDD}, {Qt::Key_Backslash, 0xDC}, {Qt::Key_Semicolon, 0xBA},
        {Qt::Key_QuoteLeft, 0xDE},  {Qt::Key_Comma, 0xBC},     {Qt::Key_Period, 0xBE},
        {Qt::Key_Slash, 0xBF},      {Qt::Key_Escape, 0x1B},    {Qt::Key_Insert, 0x2D},
        {Qt::Key_Delete, 0x2E},     {Qt::Key_Home, 0x24},      {Qt::Key_End, 0x23},
        {Qt::Key_PageUp, 0x21},     {Qt::Key_PageDown, 0x22},  {Qt::Key_NumLock, 0x90},
        {Qt::Key_Equal, 0x92},      {Qt::Key_Asterisk, 0x6A},  {Qt::Key_Minus, 0x6D},
        {Qt::Key_Plus, 0x6B},
    };
    for (const auto& row : rows)
        map[row.first] = row.second;
    return TRUE;
}

BOOL BuildVirtualKeyToQtMap()
{
    std::map<BYTE, int>& map = VirtualKeyToQtMap();
    for (int i = 0; i < 10; ++i) {
        map[static_cast<BYTE>(0x30 + i)] = Qt::Key_0 + i;
        map[static_cast<BYTE>(0x60 + i)] = Qt::Key_0 + i; // numeric pad
    }
    for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key)
        map[static_cast<BYTE>(key)] = key;
    for (int i = 0; i < 15; ++i)
        map[static_cast<BYTE>(0x70 + i)] = Qt::Key_F1 + i;
    for (int i = 0; i < 4; ++i)
        map[static_cast<BYTE>(0x25 + i)] = Qt::Key_Left + i;

    // Return and Enter share 0x0D in the other map; here that code can name just one key, and it
    // is Key_Enter.
    const std::pair<BYTE, int> rows[] = {
        {0x09, Qt::Key_Tab},          {0x14, Qt::Key_CapsLock},     {0x10, Qt::Key_Shift},
        {0x11, Qt::Key_Control},      {0x08, Qt::Key_Backspace},    {0x0D, Qt::Key_Enter},
        {0x20, Qt::Key_Space},        {0xDB, Qt::Key_BracketLeft},  {0xDD, Qt::Key_BracketRight},
        {0xDC, Qt::Key_Backslash},    {0xBA, Qt::Key_Semicolon},    {0xDE, Qt::Key_QuoteLeft},
        {0xBC, Qt::Key_Comma},        {0xBE, Qt::Key_Period},       {0xBF, Qt::Key_Slash},
        {0x1B, Qt::Key_Escape},       {0x2D, Qt::Key_Insert},       {0x2E, Qt::Key_Delete},
        {0x24, Qt::Key_Home},         {0x23, Qt::Key_End},          {0x21, Qt::Key_PageUp},
        {0x22, Qt::Key_PageDown},     {0x90, Qt::Key_NumLock},      {0x6D, Qt::Key_Minus},
        {0x6B, Qt::Key_Plus},
    };
    for (const auto& row : rows)
        map[row.first] = row.second;
    return TRUE;
}

int QtKeyFromVirtualKey(UINT virtualKey)
{
    // Must come before the cast to BYTE, which would drop the high bits: 0x141 would become 0x41
    // and answer as the A key.
    if (virtualKey > 0xFF)
        return 0;
    // Emptiness is the sign that the map is not built yet; after the first build this test fails
    // and the lookup goes straight to the table.
    if (VirtualKeyToQtKeyTable().empty())
        BuildVirtualKeyToQtMap();
    const auto& table = VirtualKeyToQtKeyTable();
    const auto found = table.find(static_cast<BYTE>(virtualKey));
    return found != table.end() ? found->second : 0;
}

} // namespace ov
