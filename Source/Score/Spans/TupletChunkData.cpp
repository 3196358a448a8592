/*
 * Stores a tuplet's ratio, text, voice, bracket heights and member list, and saves and loads its
 * record. Membership is set up and undone from the member's side: RebuildMembers and
 * ResolveReference call AddTuplet, the clean-up loops call RemoveTuplet, and that calls back into
 * RemoveMember, which is why those loops walk a copy of the list. SetRatio also recomputes the
 * timing of the members' measures, while loading and SetBracketHeight just store values. Style and
 * text placement are not kept here but looked up in the document settings by way of staff, part
 * and score.
 */
#include "Score/Spans/TupletChunkData.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/ListNeighbours.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreLogging.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/SpanVoiceWalk.h"
#include "Score/Spans/TupletChunk.h"
#include "Score/Staves/Staff.h"
#include "Score/Texts/TextEncoding.h"

#include <algorithm>

namespace ov {

namespace {

// Files from 514 to 523 have heights but no voice, and earlier ones have neither. ReadBody then
// leaves the constructed values: voice -1 and heights 0x8801000.
constexpr WORD kTupletFirstVersionWithHeights = 514;
constexpr WORD kTupletFirstVersionWithVoice = 524;

} // namespace

CTupletChunkData::CTupletChunkData(DWORD id) : CLongChunkData(MakeKind("tup-"), id), m_text("3") {}

CTupletChunkData::~CTupletChunkData()
{
    // Each member's RemoveTuplet calls back into RemoveMember; work on a copy.
    const std::vector<CDurationChunk*> members = m_members;
    for (CDurationChunk* member : members)
        member->RemoveTuplet(*this);
}

CLongChunk* CTupletChunkData::MakePiece(DWORD id)
{
    return new CTupletChunk(id, this);
}

bool CTupletChunkData::SetRatio(int first, int second, const CString& text)
{
    // The record keeps each number in 16 bits.
    if (first < 1 || second < 1 || first > 0xFFFF || second > 0xFFFF)
        return false;
    m_first = first;
    m_second = second;
    m_text = text;
    // The members' played lengths changed.
    std::vector<CMeasure*> measures;
    for (const CDurationChunk* member : m_members) {
        CMeasure* measure = member->GetMeasure();
        if (measure != nullptr && std::find(measures.begin(), measures.end(), measure) == measures.end())
            measures.push_back(measure);
    }
    // Runs after both numbers are stored, so the timing sees the new ratio, and once per measure:
    // three members in one measure cause a single update.
    for (CMeasure* measure : measures)
        measure->UpdateTiming();
    return true;
}

CString CTupletChunkData::DefaultText(int first, int second)
{
    static constexpr int kShortRatios[][2] = { { 2, 3 }, { 3, 2 }, { 4, 3 }, { 5, 4 }, { 6, 4 }, { 7, 4 } };
    CString text;
    for (const auto& ratio : kShortRatios) {
        if (ratio[0] == first && ratio[1] == second) {
            text.Format("%i", first);
            return text;
        }
    }
    text.Format("%i:%i", first, second);
    return text;
}

bool CTupletChunkData::SetFromNumber(int n)
{
    // Indexed by n - 2: 5 picks entry 3 and gives 5:4, 9 picks entry 7 and gives 9:12. The text is
    // the bare number, where DefaultText would write "9:12".
    static constexpr int kSecondOfNumber[] = { 3, 2, 3, 4, 4, 4, 12, 12, 12 };
    if (n < 2 || n > 10)
        return false;
    CString text;
    text.Format("%d", n);
    return SetRatio(n, kSecondOfNumber[n - 2], text);
}

int CTupletChunkData::ScaleByRatio(RatioPair pair, int value)
{
    if (pair.first == 0)
        return value;
    // The pair is (second, first), so {2, 3} turns 100 into 150 and 101 into 151. The product is
    // formed in 64 bits because it can exceed an int.
    return static_cast<int>(static_cast<long long>(value) * pair.second / pair.first);
}

const std::array<CTupletChunkData::RatioPair, 5>& CTupletChunkData::StandardRatios()
{
    static const std::array<RatioPair, 5> ratios = { RatioPair{ 2, 3 }, RatioPair{ 3, 4 }, RatioPair{ 4, 5 },
                                                     RatioPair{ 4, 6 }, RatioPair{ 4, 7 } };
    return ratios;
}

int CTupletChunkData::GetBracketHeight(int end) const
{
    if (end == 0)
        return m_startHeight;
    return end == 1 ? m_endHeight : 0;
}

void CTupletChunkData::SetBracketHeight(int end, int value)
{
    if (end == 0)
        m_startHeight = value;
    else if (end == 1)
        m_endHeight = value;
}

bool CTupletChunkData::IsBelow() const
{
    // Two default heights sum to 0x11002000 and count as above; two of 0x87FF700 sum to 0x10FFEE00
    // and count as below. The sum is widened because loaded heights can be any 32-bit values.
    const long long sum = static_cast<long long>(m_startHeight) + m_endHeight;
    return sum < 0x11000802LL;
}

int CTupletChunkData::GetStyle() const
{
    const CPart* part = GetStaff() != nullptr ? GetStaff()->GetPart() : nullptr;
    const CScore* score = part != nullptr ? part->GetScore() : nullptr;
    const int style = CDrawSettings(score != nullptr ? score->GetDocumentProperties() : nullptr)
                          .Int(kStyleSetting, kStyleFlat);
    // A stored value outside the enum, such as 7, falls back to Flat. The range test relies on
    // Flat being the lowest style and None the highest.
    return style >= kStyleFlat && style <= kStyleNone ? style : kStyleFlat;
}

bool CTupletChunkData::IsTextInside() const
{
    const CPart* part = GetStaff() != nullptr ? GetStaff()->GetPart() : nullptr;
    const CScore* score = part != nullptr ? part->GetScore() : nullptr;
    return CDrawSettings(score != nullptr ? score->GetDocumentProperties() : nullptr).Bool(kInsideSetting, false);
}

int CTupletChunkData::GetUsedEndHeight() const
{
    const int style = GetStyle();
    return style == kStyleBeamed || style == kStyleRound ? m_endHeight : m_startHeight;
}

void CTupletChunkData::AddMember(CDurationChunk& chunk)
{
    if (std::find(m_members.begin(), m_members.end(), &chunk) == m_members.end())
        m_members.push_back(&chunk);
}

void CTupletChunkData::RemoveMember(CDurationChunk& chunk)
{
    // Does nothing for a chunk that is not in the list, so the callbacks during DropLinks, when
    // the list is already empty, change nothing.
    m_members.erase(std::remove(m_members.begin(), m_members.end(), &chunk), m_members.end());
}

void CTupletChunkData::RebuildMembers()
{
    const std::vector<CDurationChunk*> members = m_members;
    for (CDurationChunk* member : members)
        member->RemoveTuplet(*this);
    m_members.clear();
    const CLongChunkEnd* start = GetStartMarker();
    const CLongChunkEnd* end = GetEndMarker();
    // With a marker missing the tuplet is left without members, since the old ones are already
    // gone.
    if (start == nullptr || end == nullptr)
        return;
    ForEachVoiceChunkBetween(*start, end, m_voice, [this](CChunk& chunk) {
        // AddTuplet sets up both sides of the link; calling AddMember here would leave the member
        // unaware of the tuplet and its played length unchanged.
        if (auto* member = dynamic_cast<CDurationChunk*>(&chunk))
            member->AddTuplet(*this);
    });
}

CDurationChunk* CTupletChunkData::NextMember(const CDurationChunk* chunk) const
{
    return NextInList(m_members, chunk);
}

std::vector<CTupletChunkData::SMemberRhythm> CTupletChunkData::ListMembers() const
{
    std::vector<SMemberRhythm> rhythms;
    for (const CDurationChunk* member : m_members)
        rhythms.push_back({ !member->IsSounding(), member->GetDurationCode(), member->GetDots() });
    return rhythms;
}

std::vector<CDurationChunk*> CTupletChunkData::GetTupletMembers(const CTupletChunkData& tuplet)
{
    return tuplet.m_members;
}

void CTupletChunkData::MarkChunks(bool mark)
{
    for (CDurationChunk* member : m_members) {
        if (mark)
            member->Mark();
        else
            member->Unmark();
    }
}

bool CTupletChunkData::IsComplete() const
{
    return true;
}

int CTupletChunkData::GetEndHandleOffset(int lineSpacing) const
{
    const bool tablature = GetStaff() != nullptr && GetStaff()->IsTablature();
    // Spacing 16 gives 18 + 9 = 27 on a normal staff and 9 + 4 = 13 on tablature, as b / 2
    // truncates.
    const int b = tablature ? 9 * lineSpacing / 16 : 9 * lineSpacing / 8;
    return b + b / 2;
}

void CTupletChunkData::ReadBody(CENFReader& reader)
{
    CLongChunkData::ReadBody(reader);
    if (reader.GetVersion() >= kTupletFirstVersionWithVoice)
        m_voice = static_cast<signed char>(ReadEnfU8(reader));
    // Second comes before first in the record, as in WriteBody; swapping the two reads would
    // invert the ratio.
    const int second = ReadEnfU16(reader);
    const int first = ReadEnfU16(reader);
    reader.ReadString(m_text, kEncodingUtf8);
    if (reader.GetVersion() >= kTupletFirstVersionWithHeights) {
        m_startHeight = ReadEnfI32(reader);
        m_endHeight = ReadEnfI32(reader);
    }
    // Every member's played length is divided by the first number and
    // multiplied by the second: neither may be 0.
    if (!reader.IsCorrupt() && (first == 0 || second == 0)) {
        qCWarning(lcScore) << "tuplet" << GetId() << "has the ratio" << first << ":" << second;
        reader.SetCorrupt();
        return;
    }
    m_first = first;
    m_second = second;
}

void CTupletChunkData::ResolveReference(CScoreObject* object)
{
    const DWORD id = object->GetId();
    // An id that is also awaited as a marker or as the staff is left to the base class.
    if (id != 0 && IsPendingReference(kAssociatedRow, id) && !IsPendingReference(kMarkerRow, id)
        && !IsPendingReference(kStaffRow, id)) {
        auto* member = dynamic_cast<CDurationChunk*>(object);
        if (member == nullptr) {
            qCWarning(lcScore) << "tuplet" << GetId() << "names record" << KindToText(object->GetKind()).c_str()
                               << id << "as a member";
            RefuseLink();
            return;
        }
        member->AddTuplet(*this);
        return;
    }
    CLongChunkData::ResolveReference(object);
}

void CTupletChunkData::WriteBody(CENFWriter& writer)
{
    CLongChunkData::WriteBody(writer);
    // Voice -1 goes out as 0xFF, which ReadBody's signed cast turns back into -1.
    WriteEnfU8(writer, m_voice & 0xFF);
    WriteEnfU16(writer, m_second);
    WriteEnfU16(writer, m_first);
    writer.WriteString(m_text, kEncodingUtf8);
    WriteEnfI32(writer, m_startHeight);
    WriteEnfI32(writer, m_endHeight);
}

void CTupletChunkData::DropLinks()
{
    CLongChunkData::DropLinks();
    // A load that drops the tuplet may keep its members.
    const std::vector<CDurationChunk*> members = std::move(m_members);
    // A moved-from vector has unspecified content, so the clear makes it empty before RemoveTuplet
    // calls back into RemoveMember.
    m_members.clear();
    for (CDurationChunk* member : members)
        member->RemoveTuplet(*this);
}

} // namespace ov
