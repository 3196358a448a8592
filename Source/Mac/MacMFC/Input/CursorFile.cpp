/*
 * Extracts the hot spot from the start of a cursor file. ReadCursorHotSpot opens the file and
 * turns exceptions into FALSE; ReadHotSpot checks the length, reads the fields in file order and
 * sets the point only after every check has passed.
 */
#include "Mac/MacMFC/Input/CursorFile.h"

#include "Mac/MacMFC/Exception.h"
#include "Mac/MacMFC/IO/File.h"

namespace ov {

namespace {

constexpr int kCursorType = 2;

int LittleEndian16(const BYTE* bytes)
{
    // The cast through int16_t restores the sign: bytes 0x10 0x00 give 16, 0xFF 0xFF give -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

// Reads exactly size bytes; false when the file delivers fewer.
bool ReadFully(CFile& file, void* buffer, UINT size)
{
    return file.Read(buffer, size) == size;
}

BOOL ReadHotSpot(CFile& file, CPoint& hotSpot)
{
    if (file.GetLength() % 4 != 2)
        return FALSE;
    BYTE header[6];
    BYTE width = 0;
    BYTE height = 0;
    BYTE colours[2];
    BYTE hotX[2];
    BYTE hotY[2];
    BYTE rest[56]; // the rest of the directory entry and the image header's start
    // The reads are sequential and stop at the first short one; together they need 6 + 1 + 1 + 2 +
    // 2 + 2 + 56 = 70 bytes.
    if (!ReadFully(file, header, sizeof header) || !ReadFully(file, &width, 1) || !ReadFully(file, &height, 1) ||
        !ReadFully(file, colours, sizeof colours) || !ReadFully(file, hotX, sizeof hotX) ||
        !ReadFully(file, hotY, sizeof hotY) || !ReadFully(file, rest, sizeof rest))
        return FALSE;
    if (LittleEndian16(header) != 0 || LittleEndian16(header + 2) != kCursorType || LittleEndian16(header + 4) != 1)
        return FALSE;
    hotSpot = CPoint(LittleEndian16(hotX), LittleEndian16(hotY));
    return TRUE;
}

} // namespace

BOOL ReadCursorHotSpot(LPCSTR lpszPath, CPoint& hotSpot)
{
    if (lpszPath == nullptr)
        return FALSE;
    CFile file;
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;
    BOOL result = FALSE;
    try {
        result = ReadHotSpot(file, hotSpot);
    } catch (CException* error) {
        // The exception is caught by pointer, so the handler has to delete it.
        error->Delete();
        result = FALSE;
    }
    file.Abort();
    return result;
}

} // namespace ov
