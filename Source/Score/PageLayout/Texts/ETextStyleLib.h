#pragma once

// CETextStyleLib: the user's library of text styles, kept apart from any
// score so that a style made in one document can be imported into another.
// The object reads its file when constructed and writes it back when
// destroyed; the text-style dialogs make one for each use, so every use sees
// the file afresh.
//
// The file: "VRTL", the version bytes 00 00 00 01, then one 356-byte record
// per style in table order (the 64-byte name, the signed 32-bit height,
// width, escapement, orientation and weight, the eight one-byte font fields,
// the 256-byte face name, the 32-bit colour and frame flags; numbers
// little-endian, texts zero-terminated UTF-8). The style count follows from
// the file size; a trailing partial record is ignored.
//
// It lives in the user-data folder. Reading falls back to the name glued to
// that folder's path (where earlier versions kept it) and then to the
// program's folder, never the working folder; saving always goes to the
// user-data folder, through a temporary file, so a failed save keeps the old
// file. A library file that exists but was rejected is never overwritten.
// GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Texts/ETextStyleMgr.h"

class QIODevice;

namespace ov {

class CETextStyleLib : public CETextStyleMgr {
public:
    static constexpr int kRecordSize = 356;
    static constexpr int kHeaderSize = 8;

    // An empty table filled by Load; its result is not looked at.
    CETextStyleLib();
    // Saves, unless the library file was there but rejected by the load, or
    // Commit or Discard has settled the file already.
    ~CETextStyleLib();

    CETextStyleLib(const CETextStyleLib&) = delete;
    CETextStyleLib& operator=(const CETextStyleLib&) = delete;

    // Appends the styles of the first library file that opens. True when
    // the file ended exactly after a record; a wrong header, no file or a
    // partial last record give false (the complete records stay).
    bool Load();
    // Writes every style to the library file in the user-data folder; false
    // when the file cannot be written (the old one is kept).
    bool Save();
    // The first style whose name is the text byte for byte, else -1.
    int FindByName(const char* name) const;
    // Saves now, for a caller that tells the user the outcome: false when
    // the file was there but rejected (it is left as it is) or could not be
    // written. The destructor saves no more.
    bool Commit();
    // The destructor leaves the library file as it is.
    void Discard() { m_bSettled = true; }

    // Appends the styles of a library file's bytes, as Load does.
    bool LoadFrom(QIODevice& device);

    // Where the library is saved, and where it is read first.
    static CString GetLibraryPath();
    // The last fallback for reading: the file in the program's folder.
    static CString GetModuleFolderPath();

private:
    // Set when the file at the library path exists but was not accepted.
    bool m_bKeepFile = false;
    // Set once Commit or Discard has decided what becomes of the file.
    bool m_bSettled = false;
};

} // namespace ov
