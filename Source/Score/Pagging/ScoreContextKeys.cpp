// ScoreContext: the keys and characters the view hands on first, and the
// three kinds of in-place entry they drive: texts and rehearsal marks typed
// into the text editor, lyric syllables typed verse by verse under the
// notes, and fret numbers typed onto a tablature note.

#include "Score/Pagging/ScoreContext.h"

#include "Mac/MacMFC/WinApi/WinApiSystem.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/LyricSyllable.h"
#include "Score/Chunks/Marks/RehearsalChunk.h"
#include "Score/Chunks/Marks/TextChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/PageLayout/Texts/TextEditor.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace {

// Windows virtual-key codes the context acts on.
enum KeysVirtualKey : UINT {
    // These codes reach OnKeyDown, while OnChar receives characters. Digits have the same numbers
    // in both, 48 to 57.
    kKeysBackspace = 8,
    kKeysEnter = 13,
    kKeysEscape = 27,
    kKeysSpace = 32,
    kKeysEnd = 35,
    kKeysLeft = 37,
    kKeysUp = 38,
    kKeysRight = 39,
    kKeysDown = 40,
    kKeysDelete = 46,
    kKeysDigitZero = 48,
    kKeysDigitNine = 57,
};

// Arrives as a character, so it is handled with the syllable separators and not in OnKeyDown.
constexpr char32_t kKeysTab = 9;
// Transactions of the in-place entries.
constexpr UINT kKeysSetLyricStep = 44129;
constexpr UINT kKeysInsertTextStep = 44125;
constexpr UINT kKeysInsertRehearsalStep = 44039;
// The lyric text style, and the most verses a vertical event holds.
constexpr int kKeysLyricStyle = 1;
// Limits the insertion of verses in NextVerseFromLineStart: a row with nine lyric lines can get
// one more, a row with ten cannot.
constexpr int kKeysVerseCount = 10;
// A tablature note's path: column, stem, note.
constexpr int kKeysFretNoteDepth = 3;
constexpr UINT kKeysMillisecondsPerSecond = 1000;

bool KeysIsSyllableEnd(UINT character)
{
    return character == kKeysTab || character == ' ' || character == '-' || character == '_';
}

// The vertical events of the row's measures, in order.
std::vector<CVerticalEventChunk*> KeysRowEvents(const CENFStaff& row)
{
    std::vector<CVerticalEventChunk*> events;
    for (CChunk* chunk = row.FindFirstVerticalEvent(); chunk != nullptr;
         chunk = row.FindNextChunk(chunk, MakeKind("vert"))) {
        if (auto* event = dynamic_cast<CVerticalEventChunk*>(chunk))
            events.push_back(event);
    }
    return events;
}

// The editor's lines as one syllable text: a syllable has no line breaks.
CString KeysSyllableText(const CTextData& text)
{
    std::u32string joined;
    // The lines are joined without anything between them, so "la" and "le" on two lines become
    // "lale".
    for (int line = 0; line < text.GetLineCount(); ++line)
        joined += text.GetLine(line);
    return CString(Ucs4ToUtf8(joined));
}

// The id path of the note in the score; empty (nothing resolves) for a
// note outside a score's measure.
SScorePath KeysNotePath(const CTabulatureNoteChunk& note)
{
    // Ids are stored instead of pointers so that GetFretNote can look the note up again on each
    // use. An empty path leaves the last id at 0, which BeginFretEntry takes as a sign that no
    // entry can start.
    SScorePath path;
    const CTabulatureStemChunk* stem = note.GetTabStem();
    const CVerticalEventChunk* event = note.GetVerticalEvent();
    const CMeasure* measure = event != nullptr ? event->GetMeasure() : nullptr;
    const CStaff* staff = measure != nullptr ? measure->GetStaff() : nullptr;
    const CPart* part = staff != nullptr ? staff->GetPart() : nullptr;
    // A part that is not null proves that the staff and the measure were found too, so the measure
    // can be used here without a test of its own.
    if (stem == nullptr || part == nullptr || measure->GetSystem() == nullptr)
        return path;
    path.ids[SScorePath::kPart] = part->GetId();
    path.ids[SScorePath::kSystem] = measure->GetSystem()->GetId();
    path.ids[SScorePath::kStaff] = staff->GetId();
    path.ids[SScorePath::kMeasure] = measure->GetId();
    path.ids[SScorePath::kChunk] = event->GetId();
    path.ids[SScorePath::kSubChunk] = stem->GetId();
    path.ids[SScorePath::kSubSubChunk] = note.GetId();
    return path;
}

} // namespace

bool ScoreContext::IsShiftHeld()
{
    // GetKeyState reports a held key in the high bit. The low bit is the toggle state and is
    // masked out.
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

bool ScoreContext::AreHiddenSymbolsShown() const
{
    return (GetPaletteManager().GetModeFlags() & kModeHiddenSymbols) != 0;
}

// ---- keys ----

bool ScoreContext::OnChar(UINT character)
{
    // Fret entry comes before the text editor. A digit is used up even without a recorder, while
    // other characters go on to the editor if one is open. The result tells the caller whether the
    // character was handled.
    RefreshIfStale();
    CTabulatureNoteChunk* note = ActiveFretNote();
    if (note != nullptr && character >= '0' && character <= '9') {
        if (m_pRecorder != nullptr)
            note->TypeFretDigit(*m_pRecorder, static_cast<int>(character - '0'));
        // Passing false keeps the note in its typing state and starts the timeout again after each
        // digit.
        BeginFretEntry(note, false);
        return true;
    }
    if (!m_pTextEditor)
        return false;
    // Separators end a syllable only during lyric entry. In ordinary texts, or without a recorder,
    // they reach the editor as plain characters.
    if (IsLyricKind(m_textKind) && KeysIsSyllableEnd(character) && m_pRecorder != nullptr) {
        EndSyllable(character);
        return true;
    }
    return m_pTextEditor->OnChar(character, false);
}

bool ScoreContext::OnKeyDown(UINT virtualKey)
{
    // The order matters: an active fret note gets the key first, then the lyric keys, and last the
    // editor's own handling.
    RefreshIfStale();
    if (CTabulatureNoteChunk* note = ActiveFretNote()) {
        if (virtualKey == kKeysDelete || virtualKey == kKeysBackspace) {
            if (m_pRecorder != nullptr)
                note->DeleteFretDigit(*m_pRecorder);
            BeginFretEntry(note, false);
            return true;
        }
        if (virtualKey == kKeysEnter || virtualKey == kKeysEscape || virtualKey == kKeysSpace) {
            // Returning false after ending the entry lets the key go on to its usual meaning.
            EndFretEntry();
            return false;
        }
        // The digit itself follows as a character.
        return virtualKey >= kKeysDigitZero && virtualKey <= kKeysDigitNine;
    }
    if (!m_pTextEditor)
        return false;
    // Escape closes the editor but keeps what was typed: the text is committed, not thrown away.
    if (virtualKey == kKeysEscape) {
        CommitText(true);
        return true;
    }
    if (IsLyricKind(m_textKind) && m_pRecorder != nullptr && OnLyricKey(virtualKey))
        return true;
    return m_pTextEditor->OnKeyDown(virtualKey, IsShiftHeld());
}

// Returns false for keys the text editor should handle itself, such as Backspace or an arrow
// inside the syllable. It expects an open editor and a recorder, both of which OnKeyDown checks.
bool ScoreContext::OnLyricKey(UINT virtualKey)
{
    // Saved first because CommitText resets m_textKind to kTextNone, and the next editor has to
    // open in the same verse.
    const int kind = m_textKind;
    switch (virtualKey) {
    case kKeysBackspace:
        if (!m_pTextEditor->IsAtStart())
            return false;
        JoinPreviousSyllable();
        return true;
    case kKeysEnter:
        NextVerseFromLineStart(IsShiftHeld());
        return true;
    case kKeysLeft:
    case kKeysRight: {
        const bool left = virtualKey == kKeysLeft;
        // An arrow leaves the syllable only from its edge: Left with the caret at the start, Right
        // with it at the end.
        if (left ? !m_pTextEditor->IsAtStart() : !m_pTextEditor->IsAtEnd())
            return false;
        m_pRecorder->Begin(kKeysSetLyricStep);
        CVerticalEventChunk* event = CommitSyllable();
        RebuildCurrentLine();
        CVerticalEventChunk* target = nullptr;
        if (event != nullptr)
            target = left ? event->GetPrev(false, true) : event->GetNext(false, true);
        // Going left puts the caret at the end of the previous syllable, going right at the start
        // of the next, so the caret seems to run on through the line. If there is no neighbour,
        // the editor stays closed.
        if (target != nullptr)
            MoveLyricEditorTo(target, kind, left);
        m_pRecorder->End();
        return true;
    }
    case kKeysUp:
    case kKeysDown: {
        // Neighbouring verses have neighbouring kinds, so Up subtracts 1 and Down adds 1. The
        // range is tested before the commit, so at the first or last verse the editor stays open.
        const int verseKind = kind + (virtualKey == kKeysUp ? -1 : 1);
        // Beyond the first or the last verse the key does nothing.
        if (!IsLyricKind(verseKind))
            return true;
        CVerticalEventChunk* event = CommitSyllable();
        RebuildCurrentLine();
        if (CChunkBox* box = FindEventBox(event))
            OpenLyricEditor(box, verseKind);
        return true;
    }
    default:
        return false;
    }
}

// ---- lyric entry ----

CVerticalEventChunk* ScoreContext::GetEditedEvent() const
{
    const CChunkBox* box = GetCurrentBox();
    return box != nullptr ? dynamic_cast<CVerticalEventChunk*>(box->GetChunk()) : nullptr;
}

CChunkBox* ScoreContext::FindEventBox(const CVerticalEventChunk* event)
{
    // A box that belongs to no row counts as not found, because the lyric editor needs the row to
    // work out its position.
    CChunkBox* box = event != nullptr ? event->FindBox(nullptr) : nullptr;
    return box != nullptr && box->GetRow() != nullptr ? box : nullptr;
}

CVerticalEventChunk* ScoreContext::CommitSyllable()
{
    // The event is fetched before the commit, which closes the editor, so that callers can go on
    // from it to its neighbours. It is null when the current box holds no vertical event.
    CVerticalEventChunk* event = GetEditedEvent();
    CommitText(false);
    return event;
}

void ScoreContext::RebuildCurrentLine()
{
    if (m_pSystemLine != nullptr)
        m_pSystemLine->RebuildStaffRows(false, AreHiddenSymbolsShown());
}

bool ScoreContext::MoveLyricEditorTo(CVerticalEventChunk* event, int kind, bool toEnd)
{
    // Box records move when the pool hands out new ones: the event's box is
    // looked up again after each step that may lay out.
    CChunkBox* box = FindEventBox(event);
    if (box == nullptr)
        return false;
    // Made current before scrolling, and again afterwards with the box found anew. CommitLyric
    // later finds the event through the current box.
    SetCurrentBox(box);
    ScrollToBox(box, true, false);
    box = FindEventBox(event);
    if (box == nullptr)
        return false;
    SetCurrentBox(box);
    OpenLyricEditor(box, kind);
    // OpenLyricEditor may return without opening anything, hence the test. The End key is passed
    // to the editor to place the caret after the last character.
    if (toEnd && m_pTextEditor)
        m_pTextEditor->OnKeyDown(kKeysEnd, false);
    return true;
}

// Commits the current syllable with its separator and moves the editor to the next vertical event
// in the same verse. OnChar ensures that the editor and the recorder exist. After the last event
// the editor stays closed.
void ScoreContext::EndSyllable(char32_t separator)
{
    const int kind = m_textKind;
    const int verse = kind - kTextFirstVerse;
    // A syllable that is only a hyphen or an underscore: the first one typed
    // is text, not the end of the syllable.
    bool typedAsText = false;
    m_pTextEditor->SetSeparator(static_cast<char>(separator));
    if (m_pTextEditor->GetText().IsEmpty() && (separator == '-' || separator == '_')) {
        m_pTextEditor->OnChar(separator, false);
        typedAsText = true;
    }
    // CommitLyric writes only a modified editor, so a new separator must mark it even if the text
    // is unchanged. Tab does not, so tabbing through untouched syllables leaves them as they are.
    if (separator != kKeysTab)
        m_pTextEditor->SetModified(true);

    m_pRecorder->Begin(kKeysSetLyricStep);
    CVerticalEventChunk* event = CommitSyllable();
    CVerticalEventChunk* next = event != nullptr ? event->GetNext(false, true) : nullptr;
    // Typing "la_" on the first of three notes stores "la" there and "_" on the second, and the
    // editor opens on the third. Both writes belong to the same step.
    if (separator == '_' && !typedAsText && next != nullptr) {
        // The extension line runs under the next note; typing goes on after it.
        next->SetLyricText(*m_pRecorder, verse, CString("_"), '_');
        next = next->GetNext(false, true);
    }
    RebuildCurrentLine();
    if (next != nullptr && FindEventBox(next) == nullptr && m_pPage != nullptr) {
        // The next note lies on the next page, whose rows are not built yet.
        if (CENFPage* following = m_pPage->GetNextPage()) {
            following->RebuildStaffRows(AreHiddenSymbolsShown());
            Invalidate();
            Refresh();
        }
    }
    // The saved kind is needed here, since the commit has already reset m_textKind.
    if (next != nullptr)
        MoveLyricEditorTo(next, kind, false);
    m_pRecorder->End();
}

bool ScoreContext::IsVerseEmptyInRow(const CENFStaff& row, int verse)
{
    const std::vector<CVerticalEventChunk*> events = KeysRowEvents(row);
    // Also true for a row without vertical events, as all_of holds for an empty list.
    return std::all_of(events.begin(), events.end(),
                       [verse](const CVerticalEventChunk* event) { return event->GetLyric(verse).empty; });
}

// Ends the separation between two syllables: the previous one gets a space as its separator and
// the editor moves to its end. The two texts are not merged, and each stays with its own event.
void ScoreContext::JoinPreviousSyllable()
{
    const int kind = m_textKind;
    const int verse = kind - kTextFirstVerse;
    m_pRecorder->Begin(kKeysSetLyricStep);
    CVerticalEventChunk* event = CommitSyllable();
    RebuildCurrentLine();
    CVerticalEventChunk* previous = event != nullptr ? event->GetPrev(false, true) : nullptr;
    if (previous != nullptr) {
        CLyricSyllable joined = previous->GetLyric(verse);
        joined.separator = ' ';
        previous->SetLyricRecorded(*m_pRecorder, verse, joined);
        // Without a box the editor could not open on the previous event, so the pages are
        // refreshed first.
        if (FindEventBox(previous) == nullptr) {
            m_pScore->RefreshPages();
            Invalidate();
            Refresh();
        }
    }
    // Backspace at the start of a row's first syllable takes away a verse
    // that none of the row's notes has a syllable in.
    const CChunkBox* eventBox = FindEventBox(event);
    CENFStaff* row = eventBox != nullptr ? eventBox->GetRow() : nullptr;
    if (row != nullptr) {
        const std::vector<CMeasure*>& measures = row->GetMeasures();
        // If the previous event lies in this row, the current one is not the row's first and the
        // verse stays. With no previous event at all, the row counts as being at its first
        // syllable.
        const bool previousInRow = previous != nullptr
            && std::find(measures.begin(), measures.end(), previous->GetMeasure()) != measures.end();
        // The syllable just committed is part of this check, so any text left in it keeps the
        // verse.
        if (!previousInRow && IsVerseEmptyInRow(*row, verse)) {
            for (CMeasure* measure : measures)
                measure->RemoveVerseAll(*m_pRecorder, verse);
        }
    }
    if (previous != nullptr)
        MoveLyricEditorTo(previous, kind, true);
    m_pRecorder->End();
}

// Enter commits the syllable and opens the next verse at the row's first vertical event. With
// insertVerse a new verse is put in there first: from verse index 0 it goes in at index 1.
void ScoreContext::NextVerseFromLineStart(bool insertVerse)
{
    const int kind = m_textKind;
    const int verse = kind - kTextFirstVerse;
    m_pRecorder->Begin(kKeysSetLyricStep);
    CommitSyllable();
    RebuildCurrentLine();
    CENFStaff* row = m_pStaffRow;
    const std::vector<CVerticalEventChunk*> events =
        row != nullptr ? KeysRowEvents(*row) : std::vector<CVerticalEventChunk*>();
    // Without events, or if the first one has no box, no verse is inserted and the editor stays
    // closed after the commit.
    if (!events.empty() && FindEventBox(events.front()) != nullptr) {
        // The new verse goes below the one just typed, which the editor
        // then opens.
        if (insertVerse && row->GetLyricLineCount() < kKeysVerseCount) {
            for (CVerticalEventChunk* event : events)
                event->InsertVerse(*m_pRecorder, verse + 1);
        }
        // Past the last verse there is no line to go to.
        if (IsLyricKind(kind + 1))
            OpenLyricEditor(FindEventBox(events.front()), kind + 1);
    }
    m_pRecorder->End();
}

// ---- opening editors ----

void ScoreContext::OpenEditor(CPoint devicePoint, const CTextData& text, int kind)
{
    // The kind decides later which branch CommitText takes. An editor that is still open is
    // replaced without being committed, so text worth keeping must be committed beforehand.
    m_textKind = kind;
    m_pTextEditor = std::make_unique<CTextEditor>(devicePoint.x, devicePoint.y, m_drawContext.GetScale(),
                                                  m_pView->GetContextWindow(), &m_pScore->GetTextStyles());
    m_pTextEditor->SetText(text);
    m_pTextEditor->ClampCaret();
}

// Nothing enters the score yet: the chunk is created in CommitNewText, and only if some text was
// typed.
void ScoreContext::OpenNewTextEditor(CPoint devicePoint, int kind)
{
    RefreshIfStale();
    TrackPoint(CPoint(ToLayout(devicePoint.x), ToLayout(devicePoint.y)), true, 0);
    CTextData text;
    if (kind == kTextNewRehearsal)
        text.SetStyle(CRehearsalChunk::kStyle);
    OpenEditor(devicePoint, text, kind);
}

bool ScoreContext::OpenTextEditorOnChunk(CPoint devicePoint, CChunkBox* box, int kind)
{
    RefreshIfStale();
    auto* chunk = box != nullptr ? dynamic_cast<CTextChunk*>(box->GetChunk()) : nullptr;
    CENFStaff* row = box != nullptr ? box->GetRow() : nullptr;
    if (chunk == nullptr || row == nullptr)
        return false;
    // The chunk is not drawn while it is edited: the editor stands in its
    // place, where the chunk draws its block.
    chunk->SetEditing(true);
    // CommitExistingText finds the chunk again through the current box and ends its editing state
    // there.
    SetCurrentBox(box);
    m_drawContext.SetStaffRow(row);
    // The horizontal place is converted from layout to device units, while the vertical one comes
    // from the chunk's pitch relative to the row set just above.
    const CPoint at(ToDevice(row->GetLeftX() + box->GetAnchor()), m_drawContext.PositionToY(chunk->GetPitch()));
    OpenEditor(at, chunk->GetText(), kind);
    // Drawing fits the editor's rectangle to the text before the point is
    // tested against it.
    if (CDC* painter = m_pView->AcquirePainter()) {
        m_pTextEditor->Draw(painter, true);
        m_pView->ReleasePainter(painter);
    }
    m_pView->InvalidateContext(nullptr);
    // The opening click is passed on to the editor, and its answer is the result. A box without a
    // text chunk or a row gives false before anything is changed.
    return m_pTextEditor->OnMouseDown(devicePoint, true);
}

void ScoreContext::OpenLyricEditor(CChunkBox* box, int kind)
{
    RefreshIfStale();
    auto* event = box != nullptr ? dynamic_cast<CVerticalEventChunk*>(box->GetChunk()) : nullptr;
    CENFStaff* row = box != nullptr ? box->GetRow() : nullptr;
    if (event == nullptr || row == nullptr || !IsLyricKind(kind))
        return;
    SetCurrentBox(box);
    const int verse = kind - kTextFirstVerse;
    m_drawContext.SetStaffRow(row);
    const CPoint at(ToDevice(row->GetLeftX() + box->GetAnchor()),
                    m_drawContext.GetLyricLineY(row->GetLyricPosition(), verse, 0));
    // Read before the event is told that the verse is being edited, so that the editor starts with
    // the stored text.
    const CLyricSyllable syllable = event->GetLyric(verse);
    // The event leaves the verse's syllable to the editor while it is open.
    event->SetEditedVerse(verse);
    OpenEditor(at, CTextData(Utf8ToUcs4(syllable.text.ToStdString()), kKeysLyricStyle), kind);
    // The stored separator is carried over so that a syllable left with an arrow key is written
    // back with it. EndSyllable replaces it when a new one is typed.
    m_pTextEditor->SetSeparator(syllable.separator);
    m_pView->InvalidateContext(nullptr);
}

// ---- committing ----

void ScoreContext::CommitText(bool relayout)
{
    if (!m_pTextEditor)
        return;
    RefreshIfStale();
    if (m_textKind == kTextNew || m_textKind == kTextNewRehearsal)
        CommitNewText();
    else if (m_textKind == kTextExisting || m_textKind == kTextExistingRehearsal)
        CommitExistingText();
    else if (IsLyricKind(m_textKind))
        CommitLyric();
    // The editor and the kind are cleared only after the commit, because the commit methods read
    // both.
    m_pTextEditor.reset();
    m_textKind = kTextNone;
    m_pView->RepaintAllViews();
    if (relayout)
        RefreshIfChanged();
}

// An empty text adds nothing and opens no step. Otherwise the editor's top left corner decides the
// measure, the position in it and the pitch.
void ScoreContext::CommitNewText()
{
    if (m_pStaffRow == nullptr || m_pRecorder == nullptr || m_pTextEditor->GetText().IsEmpty())
        return;
    const CPoint corner = m_pTextEditor->GetRect().TopLeft();
    m_drawContext.SetStaffRow(m_pStaffRow);
    // The pitch holds the step above eight lower bits, so step 5 becomes 5 * 256 = 1280.
    const int pitch = m_drawContext.YToStep(corner.y, false, CScoreDrawContext::kRowSelf) << 8;
    const bool rehearsal = m_textKind == kTextNewRehearsal;
    m_pRecorder->Begin(rehearsal ? kKeysInsertRehearsalStep : kKeysInsertTextStep);
    int offset = 0;
    if (CMeasure* measure = m_pStaffRow->FindMeasureAt(ToLayout(corner.x), false, offset)) {
        const int position = MeasurePositionAt(*measure, offset);
        measure->SetVisible(*m_pRecorder, true);
        CTextChunk* chunk = rehearsal ? CreateRehearsal(*m_pRecorder, *measure, position)
                                      : CreateText(*m_pRecorder, *measure, position);
        // The text and the pitch are set inside the same step as the creation, and only if a chunk
        // was really created.
        if (chunk != nullptr) {
            chunk->SetText(*m_pRecorder, m_pTextEditor->GetText());
            chunk->SetPitch(*m_pRecorder, pitch);
        }
    }
    m_pRecorder->End();
}

void ScoreContext::CommitExistingText()
{
    CChunkBox* box = GetCurrentBox();
    auto* chunk = box != nullptr ? dynamic_cast<CTextChunk*>(box->GetChunk()) : nullptr;
    if (chunk == nullptr)
        return;
    // Done before the recorder is tested, so the chunk leaves its editing state even when nothing
    // can be recorded.
    chunk->SetEditing(false);
    DrawBoxState(box, false, true);
    m_currentBox = -1;
    if (m_pRecorder == nullptr)
        return;
    // Emptying a text and committing it deletes the chunk instead of leaving an empty one in the
    // score.
    if (m_pTextEditor->GetText().IsEmpty())
        chunk->Delete(*m_pRecorder);
    else
        chunk->SetText(*m_pRecorder, m_pTextEditor->GetText());
}

void ScoreContext::CommitLyric()
{
    CChunkBox* box = GetCurrentBox();
    auto* event = box != nullptr ? dynamic_cast<CVerticalEventChunk*>(box->GetChunk()) : nullptr;
    if (event == nullptr)
        return;
    // An unmodified syllable is not written, so just passing through a verse records no change.
    // The verse index is the distance from kTextFirstVerse: the first verse has index 0.
    if (m_pTextEditor->IsModified() && m_pRecorder != nullptr)
        event->SetLyricText(*m_pRecorder, m_textKind - kTextFirstVerse, KeysSyllableText(m_pTextEditor->GetText()),
                            m_pTextEditor->GetSeparator());
    // Hands the verse back to the event in either case, undoing what OpenLyricEditor set. The
    // value -1 stands for no edited verse.
    event->SetEditedVerse(-1);
    DrawBoxState(box, false, true);
}

void ScoreContext::PasteText()
{
    if (!m_pTextEditor)
        return;
    m_pTextEditor->Paste();
    m_pView->InvalidateContext(nullptr);
}

// ---- fret entry ----

CTabulatureNoteChunk* ScoreContext::GetFretNote() const
{
    if (!m_fretEntry)
        return nullptr;
    // The path is resolved in a copy, because this method is const and the stored ids must stay as
    // they are for the next lookup. Null means that no entry runs or that the note can no longer
    // be found.
    SScorePath path = m_fretNotePath;
    if (!ResolvePath(m_pScore, kKeysFretNoteDepth, path))
        return nullptr;
    return dynamic_cast<CTabulatureNoteChunk*>(path.GetChunk(SScorePath::kSubSubChunk));
}

// Used by the key handlers in place of GetFretNote: if the stored note has disappeared, it also
// ends the entry, so that later keys are not held for it.
CTabulatureNoteChunk* ScoreContext::ActiveFretNote()
{
    CTabulatureNoteChunk* note = GetFretNote();
    if (note == nullptr && m_fretEntry)
        EndFretEntry();
    return note;
}

// Starts the entry on a note, or continues it after a digit. With restart the note is marked as
// just focused, otherwise as being typed into. A different note that was being edited is released
// first.
void ScoreContext::BeginFretEntry(CTabulatureNoteChunk* note, bool restart)
{
    if (note == nullptr)
        return;
    CTabulatureNoteChunk* previous = GetFretNote();
    if (previous != nullptr && previous != note) {
        previous->SetEditing(CTabulatureNoteChunk::kNotEditing);
        // The old note's timer must be stopped here, since a new one is started below only if a
        // timeout is set.
        m_pView->StopContextTimer(IScoreContextView::kTimerFretEntry);
        m_pView->InvalidateContext(nullptr);
    }
    const SScorePath path = KeysNotePath(*note);
    // An id of 0 means the note had no complete path. The entry is then off and no timer is
    // started.
    m_fretEntry = path.ids[SScorePath::kSubSubChunk] != 0;
    m_fretNotePath = path;
    if (!m_fretEntry)
        return;
    note->SetEditing(restart ? CTabulatureNoteChunk::kJustFocused : CTabulatureNoteChunk::kTyping);
    const int seconds = CDrawSettings(GetAppPropertiesOwner()).Int(kSettingFretEntrySeconds, 0);
    // The setting is in seconds and the timer takes milliseconds: 3 becomes 3000. With 0 or less
    // no timer starts, and the entry lasts until something else ends it.
    if (seconds > 0)
        m_pView->StartContextTimer(IScoreContextView::kTimerFretEntry,
                                   static_cast<UINT>(seconds) * kKeysMillisecondsPerSecond);
    m_pView->InvalidateContext(nullptr);
}

void ScoreContext::EndFretEntry()
{
    // The note must be looked up before the flag and the path are cleared, because GetFretNote
    // returns null once the flag is off. If the note is gone, the rest of the state is still
    // reset.
    if (CTabulatureNoteChunk* note = GetFretNote())
        note->SetEditing(CTabulatureNoteChunk::kNotEditing);
    m_fretEntry = false;
    m_fretNotePath = SScorePath();
    m_pView->StopContextTimer(IScoreContextView::kTimerFretEntry);
    m_pView->InvalidateContext(nullptr);
}

} // namespace ov
