#pragma once

// CScoreClipboard: music copied from one part of a score, kept as a real
// score (a private document with a private score holding one part), and
// pasted into a part of any score as one undoable "Paste" step. Every copied
// object pastes itself through its own paste operation and the recorder.
//
// The application owns one clipboard for its whole run; the MIDI model makes
// short-lived ones for a private copy of one staff (CopyStaff). The paste
// options and the show-options flag live as long as the clipboard and are
// not saved.
//
// The implementation is split: ScoreClipboard.cpp (lifecycle),
// ScoreClipboardCopy.cpp (loading and cleaning a copy),
// ScoreClipboardPaste.cpp (the pastes), ScoreClipboardCompact.cpp (styles and
// templates a paste merged but does not use).
//
// GUI thread only.

#include "Mac/MacMFC/WinTypes.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/Clipboard/PasteOptions.h"
#include "Score/ScoreObject.h"

#include <map>
#include <memory>
#include <set>

namespace ov {

class CMeasure;
class COperationRecorder;
class CPart;
class CScore;
class CScoreClipboardDocument;
class CSystemManager;

class CScoreClipboard {
public:
    // The string id of the transaction every paste opens.
    static constexpr UINT kPasteName = 44093;
    // Application option: "Show paste options dialog before pasting".
    static constexpr UINT kShowPasteOptionsSetting = 80;

    // Empty; the options paste before the barline and merge.
    CScoreClipboard();
    ~CScoreClipboard();

    CScoreClipboard(const CScoreClipboard&) = delete;
    CScoreClipboard& operator=(const CScoreClipboard&) = delete;

    // Lets every part of the score mark what its selection includes; the
    // number of parts that include anything. Copy only when it is 1.
    static int CountMarkedParts(CScore& score);

    // --- Copies (ScoreClipboardCopy.cpp) ---
    // Replaces the content by what the part includes (its include marks),
    // spans cut by the range's edges left out; the empty columns at the
    // ends go with dropEmptyColumns (a clef change they held passes on),
    // the staves without content with dropEmptyStaves. Whether the
    // clipboard holds music afterwards (a copy that leaves no staff or no
    // column clears it).
    bool Copy(const CPart& part, bool dropEmptyColumns, bool dropEmptyStaves);
    // The same load keeping only the staff at the index; for a private copy
    // of one staff, read through GetPart (never pasted).
    bool CopyStaff(const CPart& part, bool dropEmptyColumns, int staffIndex);
    // Deletes the part, the private score and its document.
    void Clear();

    bool IsEmpty() const { return m_pPart == nullptr; }
    // The copied music, or none; a part of GetScore.
    CPart* GetPart() const { return m_pPart; }
    CScore* GetScore() const { return m_pScore; }
    // Set by the Paste commands: the next placing click on a page pastes
    // the content.
    bool IsPending() const { return m_pending; }
    void SetPending(bool pending) { m_pending = pending; }

    // --- Pastes (ScoreClipboardPaste.cpp) ---
    // Inside the caller's "Paste" transaction: the music lands in the
    // target measure's row and the rows below, its first note at the
    // position (0 to 0x8000 of the measure); with replace the range it
    // covers is cleared first. Nothing happens with an empty clipboard.
    void PasteAtPosition(CMeasure& target, int position, COperationRecorder& recorder, BYTE replace);
    // Pastes the columns as whole bars into the target grid from the column
    // index on. A non-zero replace sets the mode to replace; otherwise the
    // options' mode holds. With the show-options flag and the application
    // option on, the paste options dialog asks first and Cancel pastes
    // nothing. Whether it pasted.
    bool PasteAtBarline(CSystemManager& target, int systemIndex, COperationRecorder& recorder, BYTE replace);

    bool GetShowOptions() const { return m_showOptions; }
    void SetShowOptions(bool show) { m_showOptions = show; }
    SPasteOptions& GetOptions() { return m_options; }
    const SPasteOptions& GetOptions() const { return m_options; }
    // What the last paste made of what.
    const CPasteAssociationsMap& GetAssociations() const { return m_associations; }

private:
    // --- ScoreClipboardCopy.cpp ---
    // Reads the part's included records into the private score (made on
    // first use) as the clipboard part, with the source score's templates
    // and styles. False, leaving the clipboard empty, when they do not read
    // back.
    bool LoadPart(const CPart& part, CScoreObjectList& loaded);
    // Deletes the span markers outside the first and last notes of every
    // staff (the spans they belong to go with them).
    void TrimSpanMarkers(COperationRecorder& recorder);
    void DropEmptyColumns();
    void DropEmptyStaves();
    void KeepOneStaff(int staffIndex);
    // Ties without both heads and vertical events without voices go.
    void RemoveIncomplete(COperationRecorder& recorder);
    // New ids from the private counter for every object of the part, in the
    // order of the loaded list (objects made since then last).
    void Renumber(const CScoreObjectList& loaded);

    // --- ScoreClipboardPaste.cpp ---
    void PasteIntoMeasures(CMeasure& target, int position, COperationRecorder& recorder, SPasteOptions& options);
    void PasteBars(CSystemManager& target, int systemIndex, COperationRecorder& recorder, SPasteOptions& options);
    // Merges the private score's styles into the target's (recorded) and
    // hands the options fresh style maps; s0 and s1 the table's sizes
    // before and after.
    void MergeTextStyles(CScore& target, COperationRecorder& recorder, SPasteOptions& options, int& s0, int& s1);
    // The rows of the clipboard from the target measure moved back to the
    // anchor, the first note landing at the position.
    void PasteRows(CMeasure& target, int position, COperationRecorder& recorder, SPasteOptions& options);

    // --- ScoreClipboardCompact.cpp ---
    // The target's entries s0 to s1 - 1 (t0 to t1 - 1) that the paste does
    // not use leave its table again; the part's texts (staves) follow the
    // indices that moved. Recorded.
    void CompactTextStyles(CScore& target, CPart& part, COperationRecorder& recorder, int s0, int s1);
    void CompactTemplates(CScore& target, CPart& part, COperationRecorder& recorder, int t0, int t1);

    CPasteAssociationsMap m_associations;
    bool m_showOptions = true;
    bool m_pending = false;
    SPasteOptions m_options;
    std::unique_ptr<CScoreClipboardDocument> m_pDocument;
    // The private document's score, none before the first copy.
    CScore* m_pScore = nullptr;
    CPart* m_pPart = nullptr;
    // The maps the options point to while a paste runs.
    std::map<int, int> m_styleMap;
    std::set<int> m_usedStyles;
};

// The application's clipboard: set by the application for its run, none
// before and after it (tests set their own).
CScoreClipboard*& GetAppScoreClipboard();

} // namespace ov
