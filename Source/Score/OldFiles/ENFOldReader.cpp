// CENFOldReader: the score block of an old file and the reader's helpers.

#include "Score/OldFiles/ENFOldReader.h"

#include "Mac/MacMFC/Collections/ResString.h"
#include "Score/Format/ENFReader.h"
#include "Score/ObjectIds.h"
#include "Score/OldFiles/ENFOldRecord.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Score.h"
#include "Score/ScoreLogging.h"
#include "Score/Texts/ETextStyleMgr.h"
#include "Score/Texts/TextEncoding.h"

#include <QtEndian>

#include <cstdlib>
#include <cstring>
#include <string>

namespace ov {

namespace {

// Reads the score block of an old file and then its parts, in one forward pass over the shared
// reader. Which fields are present depends on the file's version, so each step has to consume
// exactly its own bytes or everything after it is read from the wrong place. Failures travel
// through the reader's corrupt flag, which is tested at a few points instead of after each read.
// The staff heights and the part count are kept in members and outlive the functions that read
// them.
constexpr WORD kOldFirstVersionWithTextStyles = 267;
constexpr WORD kOldFirstVersionWithStyleCount = 298;
constexpr WORD kOldFirstVersionWithDrumTrack = 292;
constexpr WORD kOldFirstVersionWithoutRetiredTable = 276;
constexpr WORD kOldFirstVersionWithShortRetiredEntries = 273;
constexpr UINT kOldDefaultStyleName = 24580;
constexpr UINT kOldLyricStyleName = 24581;
// Styles 2 to 4 (title, composer, part names) came after the files that
// store only the default, lyric and user styles.
constexpr int kOldFirstUserStyle = 5;
// 64 bytes of name, 60 of font data, 4 of colour and 4 of frame flags make 132, the layout
// ReadTextStyle decodes.
constexpr int kOldStyleRecordSize = 132;
constexpr int kOldTitleSize = 48;

std::string OldLatin1Field(const char* bytes, int size)
{
    // strnlen stops at the first zero or, when the text fills the whole field, at size, so the
    // field needs no terminator.
    return DecodeToUtf8Text(std::string(bytes, strnlen(bytes, static_cast<std::size_t>(size))), kEncodingLatin1);
}

} // namespace

CENFOldReader::CENFOldReader(CENFReader& reader, CScore& score, CScoreObjectList& loaded,
                             std::vector<DWORD>& partIds, LONG& idCounter)
    : m_reader(reader), m_score(score), m_loaded(loaded), m_partIds(partIds), m_idCounter(idCounter)
{
}

CENFOldReader::~CENFOldReader() = default;

DWORD CENFOldReader::NextId()
{
    return NextObjectId(m_idCounter);
}

bool CENFOldReader::Fail(const char* reason)
{
    // Logged only while the reader is not yet corrupt, so failures that follow from an earlier one
    // add no further lines.
    if (!m_reader.IsCorrupt())
        qCWarning(lcScore) << "old score file:" << reason;
    m_reader.SetCorrupt();
    return false;
}

bool CENFOldReader::IsCorrupt() const
{
    return m_reader.IsCorrupt();
}

CString CENFOldReader::ReadOldString(int size)
{
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1, 0);
    m_reader.ReadStringInto(buffer.data(), size, kEncodingLatin1);
    // A Latin-1 byte above 0x7F takes two bytes in UTF-8, so the result can be longer than size:
    // up to 96 bytes for a 48-byte title.
    const std::string text = OldLatin1Field(buffer.data(), size);
    return CString(text.data(), static_cast<int>(text.size()));
}

bool CENFOldReader::ReadScore()
{
    const WORD version = m_reader.GetVersion();
    ReadTextStyles();
    // ReadTextStyles returns nothing, so its failure is caught here as well: ReadStaffSizeTable
    // ends by testing the corrupt flag.
    if (!ReadStaffSizeTable())
        return false;
    CInstrumentTemplateList templates;
    templates.ReadEnf(m_reader);
    m_score.SetInstrumentTemplates(templates);
    if (version >= kOldFirstVersionWithDrumTrack)
        m_score.GetDrumTrackSettings().Read(m_reader);
    m_reader.Skip(22);
    SkipRetiredTable();
    WORD partCount = 0;
    m_reader.ReadBigEndian(&partCount, 2);
    m_partCount = partCount;
    const CString title = ReadOldString(kOldTitleSize);
    const CString composer = ReadOldString(kOldTitleSize);
    m_score.SetTitleAndComposer(title, composer);
    // The version tests from here to the parts add up. A version 280 file skips 2 bytes, 2 more, a
    // block that states its own length, and 518; version 287 also skips 2 at the start and 33 at
    // the end.
    if (version >= 286)
        m_reader.Skip(2);
    m_reader.Skip(2);
    if (version >= 265)
        m_reader.Skip(2);
    if (version >= 271) {
        WORD skipped = 0;
        m_reader.ReadBigEndian(&skipped, 2);
        m_reader.Skip(skipped);
    }
    if (version >= 276)
        m_reader.Skip(518);
    if (version >= 287)
        m_reader.Skip(33);
    // The corrupt flag is tested before the first part too, because the reads and skips above are
    // not checked one by one. A part count of zero is accepted.
    for (int part = 0; part < m_partCount && !IsCorrupt(); ++part) {
        if (!ReadPart())
            break;
    }
    return !IsCorrupt();
}

void CENFOldReader::ReadTextStyles()
{
    CETextStyleMgr& styles = m_score.GetTextStyles();
    const WORD version = m_reader.GetVersion();
    if (version >= kOldFirstVersionWithTextStyles) {
        WORD count = 0;
        m_reader.ReadBigEndian(&count, 2);
        // Bounds the count before SetSize allocates by it: with 1000 bytes left, at most 7 records
        // of 132 bytes can follow.
        if (count > m_reader.GetRemaining() / kOldStyleRecordSize) {
            Fail("more text styles than the file holds");
            return;
        }
        if (version >= kOldFirstVersionWithStyleCount) {
            styles.SetSize(count);
            for (int index = 0; index < count; ++index)
                ReadTextStyle(styles.ElementAt(index));
        } else {
            // The default and lyric styles, then the user's.
            if (count < 2) {
                Fail("fewer than the two built-in text styles");
                return;
            }
            // The three extra slots are styles 2 to 4, which have no record in these files. With a
            // count of 4 the size is 7, and records 2 and 3 land in slots 5 and 6.
            styles.SetSize(count + 3);
            ReadTextStyle(styles.ElementAt(0));
            ReadTextStyle(styles.ElementAt(1));
            // Has to come after ReadTextStyle, which fills in the name stored in the file; the
            // resource string replaces it.
            CETextStyleMgr::CopyStyleText(styles.ElementAt(0).name, sizeof(tagETextStyle::name),
                                          LoadResString(kOldDefaultStyleName));
            CETextStyleMgr::CopyStyleText(styles.ElementAt(1).name, sizeof(tagETextStyle::name),
                                          LoadResString(kOldLyricStyleName));
            for (int index = 2; index < count; ++index)
                ReadTextStyle(styles.ElementAt(index - 2 + kOldFirstUserStyle));
        }
        styles.CompleteBuiltInStyles();
    }
    // Runs for files without a style table too, on whatever styles the manager already holds. In a
    // LOGFONT a negative height means character height and a positive one cell height, so 240
    // becomes -240; width 0 leaves the width to the font's own proportions.
    for (int index = 0; index < styles.GetSize(); ++index) {
        LOGFONT& font = styles.ElementAt(index).font;
        if (font.lfHeight > 0)
            font.lfHeight = -font.lfHeight;
        font.lfWidth = 0;
    }
}

void CENFOldReader::ReadTextStyle(tagETextStyle& style)
{
    // Zeroed first, so that no field is decoded from uninitialised memory.
    BYTE record[kOldStyleRecordSize] = {};
    m_reader.ReadBytes(record, kOldStyleRecordSize);
    // The numbers are stored little-endian, as the program that wrote the
    // file held them.
    const auto number = [&record](int offset) { return qFromLittleEndian<qint32>(record + offset); };
    LOGFONT& font = style.font;
    CETextStyleMgr::CopyStyleText(style.name, sizeof(style.name),
                                  OldLatin1Field(reinterpret_cast<const char*>(record), 64).c_str());
    // The offsets follow the order of LOGFONT: five 32-bit numbers from 64, eight single bytes
    // from 84, then the 32-byte face name from 92 to 123.
    font.lfHeight = number(64);
    font.lfWidth = number(68);
    font.lfEscapement = number(72);
    font.lfOrientation = number(76);
    font.lfWeight = number(80);
    font.lfItalic = record[84];
    font.lfUnderline = record[85];
    font.lfStrikeOut = record[86];
    font.lfCharSet = record[87];
    font.lfOutPrecision = record[88];
    font.lfClipPrecision = record[89];
    font.lfQuality = record[90];
    font.lfPitchAndFamily = record[91];
    CETextStyleMgr::CopyStyleText(font.lfFaceName, 32,
                                  OldLatin1Field(reinterpret_cast<const char*>(record + 92), 31).c_str());
    style.color = static_cast<COLORREF>(number(124));
    style.frameFlags = static_cast<DWORD>(number(128));
}

bool CENFOldReader::ReadStaffSizeTable()
{
    short count = 0;
    m_reader.ReadBigEndian(&count, 2);
    // The count is signed, so a value with its top bit set arrives as negative and is refused here
    // as well. Zero is valid and leaves the list empty.
    if (count < 0 || count > kMaxStaffSizes)
        return Fail("a staff-size table of more than 16 entries");
    m_staffSizes.clear();
    for (int entry = 0; entry < count; ++entry) {
        short first = 0;
        short height = 0;
        m_reader.ReadBigEndian(&first, 2);
        m_reader.ReadBigEndian(&height, 2);
        // Only the height is kept; the first value is read just to move past it. The position in
        // the list equals the entry's position in the file.
        m_staffSizes.push_back(height);
    }
    return !IsCorrupt();
}

void CENFOldReader::SkipRetiredTable()
{
    const WORD version = m_reader.GetVersion();
    if (version >= kOldFirstVersionWithoutRetiredTable)
        return;
    m_reader.Skip(4);
    WORD entries = 0;
    m_reader.ReadBigEndian(&entries, 2);
    // Ten entries take 110 bytes in version 273 and 150 in version 272, after the 4 skipped bytes
    // and the 2-byte count.
    m_reader.Skip(static_cast<long long>(entries) * (version >= kOldFirstVersionWithShortRetiredEntries ? 11 : 15));
}

} // namespace ov
