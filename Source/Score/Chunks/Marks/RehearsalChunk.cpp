/*
 * Specialises the text chunk for rehearsal marks by forcing one style wherever text enters:
 * construction, SetTextDirect and reading. Old files hold a number, which is turned into a
 * one-character text on reading, so the rest of the code deals with text only. CreateRehearsal
 * inserts an empty mark whose text the caller sets afterwards.
 */
#include "Score/Chunks/Marks/RehearsalChunk.h"

#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/MeasureChunkOperations.h"
#include "Score/Operations/OperationRecorder.h"

namespace ov {

namespace {

constexpr WORD kFirstVersionWithRehearsalText = 586;
// The character of number 0.
constexpr char32_t kFirstRehearsalCharacter = 49;

constexpr int kRehearsalHitTest = 1;
constexpr DWORD kRehearsalInsertTool = 0x10;
constexpr DWORD kRehearsalDeleteTool = 0x40;
constexpr DWORD kRehearsalSelectTool = 0x100;

CTextData RehearsalTextOf(int number)
{
    // Number 2 gives code 51, the text "3".
    return CTextData(std::u32string(1, static_cast<char32_t>(kFirstRehearsalCharacter + number)),
                     CRehearsalChunk::kStyle);
}

} // namespace

CRehearsalChunk::CRehearsalChunk(DWORD id) : CTextChunk(MakeKind("fing"), id)
{
    Text().SetStyle(kStyle);
}

CRehearsalChunk::CRehearsalChunk(DWORD id, int number) : CTextChunk(MakeKind("fing"), id)
{
    Text() = RehearsalTextOf(number);
}

void CRehearsalChunk::SetTextDirect(const CTextData& text)
{
    // Works on a copy, so the caller's text keeps its own style.
    CTextData kept = text;
    kept.SetStyle(kStyle);
    CTextChunk::SetTextDirect(kept);
}

bool CRehearsalChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    if ((mode & kRehearsalHitTest) != 0)
        return true;
    // Deleting also accepts command 0, while the insert tool below needs exactly the rehearsal
    // command.
    if ((toolFlags & kRehearsalDeleteTool) != 0 && (command == 0 || command == kCommand))
        return true;
    if ((toolFlags & kRehearsalSelectTool) != 0)
        return true;
    return (toolFlags & kRehearsalInsertTool) != 0 && command == kCommand;
}

UINT CRehearsalChunk::GetCommandId() const
{
    return kCommand;
}

void CRehearsalChunk::ReadBody(CENFReader& reader)
{
    if (reader.GetVersion() >= kFirstVersionWithRehearsalText) {
        CTextChunk::ReadBody(reader);
        // Whatever style the file carries is replaced.
        Text().SetStyle(kStyle);
    } else {
        // The old layout has no text, so the text chunk's reader is bypassed for the
        // simple-position one.
        CMeasureSimplePosChunk::ReadBody(reader);
        Text() = RehearsalTextOf(ReadEnfU16(reader));
    }
    // Follows the body in both layouts.
    SetHiddenState(ReadEnfU8(reader) != 0);
}

void CRehearsalChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    // Writing uses the text layout whatever version the mark was read from; the number is not
    // kept.
    CTextChunk::WriteBody(writer, includedOnly);
    WriteEnfU8(writer, IsHidden() ? 1 : 0);
}

CRehearsalChunk* CreateRehearsal(COperationRecorder& recorder, CMeasure& measure, int position)
{
    constexpr DWORD kind = MakeKind("fing");
    // One id serves both the recorded and the direct insertion, and the lookup below finds the
    // mark by it.
    const DWORD id = recorder.NewId();
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMeasureChunkIns>(measure, kind, position, id, 0); },
        [&] { return CreateMeasureChunk(kind, id, measure, position, 0); });
    return dynamic_cast<CRehearsalChunk*>(measure.FindChunk(id));
}

} // namespace ov
