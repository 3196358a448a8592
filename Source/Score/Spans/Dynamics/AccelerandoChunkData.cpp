/*
 * Holds the kind and name of a tempo span, sets its percentages, and takes whatever depends on the
 * kind from one table. The constructor and ReadBody replace a kind the table lacks with
 * kAccelerando, and the static lookups fall back to the same row. RebuildChunks makes the pieces
 * first, then brings events, MIDI and layout up to date.
 */
#include "Score/Spans/Dynamics/AccelerandoChunkData.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Spans/Dynamics/AccelerandoChunk.h"
#include "Score/Texts/TextEncoding.h"

namespace ov {

namespace {

constexpr WORD kFirstVersionWithAccelerandoName = 577;

// Each percentage is a pair: the id of the setting to ask and the value used when that setting
// gives none.
struct AccelKindRow {
    int kind;
    const char* word;
    UINT startSetting;
    int startPercent;
    UINT endSetting;
    int endPercent;
    UINT command;
    UINT deleteStep;
};

// The first row stands for every kind outside the table.
constexpr AccelKindRow kAccelKinds[] = {
    { CAccelerandoChunkData::kAccelerando, "accel.", 1047, 100, 1048, 150, 16527, 44059 },
    { CAccelerandoChunkData::kDecelerando, "decel.", 1049, 100, 1050, 35, 16552, 44061 },
    { CAccelerandoChunkData::kRitenuto, "rit.", 1051, 100, 1052, 50, 16526, 44061 },
};

// Null lets the constructor and ReadBody notice an unknown kind; AccelKindOf hides that case
// behind the first row.
const AccelKindRow* FindAccelKind(int kind)
{
    for (const AccelKindRow& row : kAccelKinds) {
        if (row.kind == kind)
            return &row;
    }
    return nullptr;
}

const AccelKindRow& AccelKindOf(int kind)
{
    const AccelKindRow* row = FindAccelKind(kind);
    return row != nullptr ? *row : kAccelKinds[0];
}

// The setting's percentage; the built-in one when the setting is missing.
int AccelSettingPercent(UINT setting, int fallback)
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    const int value = settings != nullptr ? settings->GetInt(setting) : -1;
    // Zero counts as a real setting. A negative value, such as the -1 for absent settings, gives
    // the fallback: a decelerando then runs from 100 to 35.
    return value >= 0 ? value : fallback;
}

} // namespace

CAccelerandoChunkData::CAccelerandoChunkData(DWORD id, int kind)
    : CTempoChunkData(MakeKind("acc-"), id), m_kind(FindAccelKind(kind) != nullptr ? kind : kAccelerando)
{
    // The test below looks at the kind as passed, not at m_kind: kind 7 is stored as 3 but keeps
    // 100 and 150 without asking settings 1047 and 1048.
    int start = kAccelKinds[0].startPercent;
    int end = kAccelKinds[0].endPercent;
    // Only the three kinds take their percentages from the settings.
    if (FindAccelKind(kind) != nullptr)
        GetDefaultPercents(kind, start, end);
    SetPercents(start, end);
}

const char* CAccelerandoChunkData::GetKindWord(int kind)
{
    return AccelKindOf(kind).word;
}

void CAccelerandoChunkData::GetDefaultPercents(int kind, int& start, int& end)
{
    const AccelKindRow& row = AccelKindOf(kind);
    start = AccelSettingPercent(row.startSetting, row.startPercent);
    end = AccelSettingPercent(row.endSetting, row.endPercent);
}

UINT CAccelerandoChunkData::GetKindCommandId(int kind)
{
    return AccelKindOf(kind).command;
}

UINT CAccelerandoChunkData::GetDeleteStepName(int kind)
{
    return AccelKindOf(kind).deleteStep;
}

void CAccelerandoChunkData::RebuildChunks()
{
    // The factory ties each new piece to this span, from which the piece reads its kind and text
    // when drawn.
    RebuildMarkerPieces([this](DWORD id) -> CLongChunk* { return new CAccelerandoChunk(id, this); });
    RegisterCoveredEvents();
    RefreshMidi();
    UpdateGeometry();
}

void CAccelerandoChunkData::UpdateGeometry()
{
    LayMarkerPieces();
}

bool CAccelerandoChunkData::IsComplete() const
{
    return true;
}

int CAccelerandoChunkData::GetEndHandleOffset(int lineSpacing) const
{
    return lineSpacing * 9 / 8;
}

void CAccelerandoChunkData::ReadBody(CENFReader& reader)
{
    CTempoChunkData::ReadBody(reader);
    // Sign-extended from 16 bits: a stored 0xFFFF reads as -1, is not in the table and becomes 3.
    const int kind = static_cast<short>(ReadEnfU16(reader));
    // The kind indexes the word and command tables.
    m_kind = FindAccelKind(kind) != nullptr ? kind : kAccelerando;
    const int start = static_cast<short>(ReadEnfU16(reader));
    const int end = static_cast<short>(ReadEnfU16(reader));
    SetPercents(start, end);
    // Older bodies end with the percentages, and m_name then stays as it was.
    if (reader.GetVersion() >= kFirstVersionWithAccelerandoName)
        reader.ReadString(m_name, kEncodingUtf8);
}

void CAccelerandoChunkData::WriteBody(CENFWriter& writer)
{
    CTempoChunkData::WriteBody(writer);
    WriteEnfU16(writer, m_kind);
    WriteEnfU16(writer, GetStartPercent());
    WriteEnfU16(writer, GetEndPercent());
    // Written without a version test, so the output must carry version 577 or later for ReadBody
    // to take the name up.
    writer.WriteString(m_name, kEncodingUtf8);
}

} // namespace ov
