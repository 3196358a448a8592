#pragma once

// CETextStyleMgr: a score's table of text styles. Texts refer to a style
// only by its index; an index outside the table reads as style 0. Entries 0
// to 5 are built in (default, lyric, title, composer, part names, rehearsal
// marks) and exist in every table; user and recognition styles follow.
//
// The table travels in the score record ('scor') as a 32-bit count and, per
// style, the name as a string, the five 32-bit and eight byte fields of the
// font, the face name as a string, the colour and the frame flags.
//
// GUI thread, or the loading task of a score no view shows yet.

#include "Mac/MacMFC/Collections/Array.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/WinTypes.h"

#include <map>

namespace ov {

class CENFReader;
class CENFWriter;

// One text style. Multi-byte values in the machine's byte order; both texts
// are UTF-8 and end in a zero byte inside their fields.
struct tagETextStyle {
    char name[64];
    LOGFONT font; // height (negative: character height), width, ..., face name
    COLORREF color; // red in the low byte
    DWORD frameFlags; // bit 0 frame; bits 1-2 shape: 0 ellipse, else rectangle
};
static_assert(sizeof(tagETextStyle) == 356, "a text style is 356 bytes");

class CETextStyleMgr : public CArray<tagETextStyle> {
public:
    static constexpr int kBuiltInStyleCount = 6;
    static constexpr int kRehearsalStyle = 5;

    // Six zeroed entries given the built-in values.
    CETextStyleMgr();
    // Copies replace every entry by a copy of the other's.
    CETextStyleMgr(const CETextStyleMgr& other);
    CETextStyleMgr& operator=(const CETextStyleMgr& other);

    // Writes the built-in values into entries 0 to 5 (the table holds at
    // least six): name, height, character set and face name, and for some
    // styles colour, weight, italic and frame flags; every other field keeps
    // its value.
    void SetDefaultStyles();
    // Appends a copy; its index.
    int AddStyle(const tagETextStyle& style);
    // Replaces the entry; an index outside the table does nothing.
    void SetStyle(int index, const tagETextStyle& style);
    // The lowest index whose entry equals the style, else -1. Equal: the
    // same name and face name (byte for byte, case counts), height, width,
    // weight, italic, underline, colour and frame flags; escapement,
    // orientation, strike-out, character set, the precisions, quality and
    // pitch are not compared.
    int FindStyle(const tagETextStyle& style) const;
    // The index in this table of entry index of the other table (entry 0
    // when the index lies outside it): found, or appended as a copy.
    int FindOrAddStyle(const CETextStyleMgr& other, int index);
    // Carries every entry of the other table into this one, in order: each
    // is found (an earlier equal entry, also one this merge appended) or
    // appended; map receives other index -> index here.
    void MergeStyles(const CETextStyleMgr& other, std::map<int, int>& map);
    // Appends a copy of style 0 named "Recognition <size>", of height -size
    // and the slant; its index.
    int AddRecognitionStyle(int size, bool italic);
    // The first index from 6 up of height -size and the slant (the name is
    // not looked at), else -1.
    int FindRecognitionStyle(int size, bool italic) const;
    // Whether both tables hold the same styles, field by field (the texts up
    // to their terminators).
    bool IsSameAs(const CETextStyleMgr& other) const;

    // Gives every missing built-in entry (below index 6) its built-in values.
    void CompleteBuiltInStyles();
    // Copies the UTF-8 text into a style's text field of size bytes, cut at
    // a whole character so that its terminating zero fits.
    static void CopyStyleText(char* field, int size, const char* text);

    // Replaces the entries by the stored ones. Files before version 586 lack
    // the rehearsal-mark style, which is inserted at index 5. A table left
    // with fewer than six entries gets the missing built-in ones. A count
    // larger than the data can hold makes the reader corrupt. Texts longer
    // than their fields are cut at a character boundary.
    void Read(CENFReader& reader);
    void Write(CENFWriter& writer) const;
};

} // namespace ov
