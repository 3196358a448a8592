// CENFOldReader: the parts of an old file with their staves, pages and
// systems.

#include "Score/OldFiles/ENFOldReader.h"

#include "Score/Format/ENFReader.h"
#include "Score/Measures/Measure.h"
#include "Score/OldFiles/ENFOldRecord.h"
#include "Score/PageLayout/Pages/PageTemplate.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"

namespace ov {

namespace {

// Two reads depend on this version: the table that ReadPart skips after the staves, and the
// two-byte template index that ReadStaves takes before each staff name.
constexpr WORD kOldFirstVersionWithTemplateIndex = 276;
constexpr WORD kOldFirstVersionWithoutStaffPadding = 273;
constexpr int kOldStaffNameSize = 128;
constexpr int kOldAbbreviationSize = 16;
constexpr int kOldPartNameSize = 128;
constexpr int kOldImagePathSize = 256;
constexpr int kOldDefaultResolution = 300;
// A distance from the file times this, divided by the page's resolution, gives layout units: 100
// at a resolution of 300 becomes 3048.
constexpr int kOldLayoutUnits = 9144;

} // namespace

// Reads one part in strict stream order: its staves, its name, then its pages, which in turn read
// their systems. Every Skip keeps the stream aligned for the fields behind it, so a changed length
// shifts all later reads of the part.
bool CENFOldReader::ReadPart()
{
    const WORD version = m_reader.GetVersion();
    auto* part = new CPart(NextId());
    // The part enters m_loaded before anything can fail, so a read that stops halfway still has it
    // on record there.
    m_loaded.push_back(part);
    m_partIds.push_back(part->GetId());
    m_pPart = part;
    m_pBarline = nullptr;
    ResetPartState();
    // Rows and columns count from zero in each part. Entries left over from the part before would
    // make row 0 name a staff of the wrong part.
    m_staves.clear();
    m_columns.clear();
    m_measures.clear();

    m_reader.Skip(26);
    SkipRetiredTable();
    m_reader.Skip(4);
    WORD staffCount = 0;
    m_reader.ReadBigEndian(&staffCount, 2);
    // A system names its staves by a byte: more could hold nothing but
    // hidden measures.
    if (staffCount > kMaxStaves)
        return Fail("more staves than a system can name");
    if (!ReadStaves(*part, staffCount))
        return false;

    // The skipped table takes 1440 bytes from version 288 on and 1280 bytes in versions 276 to
    // 287. Older versions do not have it.
    if (version >= kOldFirstVersionWithTemplateIndex)
        m_reader.Skip(40 * (version >= 288 ? 36 : 32));
    if (version >= 282)
        m_reader.Skip(3);
    if (version >= 283)
        m_reader.Skip(1);
    part->SetNameDirect(ReadOldString(kOldPartNameSize));
    // The result is dropped; the call is there to move the stream past the field to the page
    // count.
    ReadOldString(kOldAbbreviationSize);

    WORD pageCount = 0;
    m_reader.ReadBigEndian(&pageCount, 2);
    const CString& path = m_reader.GetPath();
    // The folder keeps its trailing slash: "scores/a.enf" gives "scores/", and a path without a
    // slash gives an empty folder.
    const int slash = path.ReverseFind('/');
    const CString imageFolder = slash >= 0 ? path.Left(slash + 1) : CString();
    for (int page = 0; page < pageCount && !IsCorrupt(); ++page) {
        if (!ReadPage(*part, page, imageFolder))
            return false;
    }
    part->GetPageTemplates().SetPageMode(CPageTemplateList::kFromRecognition);
    return !IsCorrupt();
}

// Works in two passes because the file stores the fixed fields of all staves first and then the
// names of all staves. m_staves carries the order from the first pass to the second.
bool CENFOldReader::ReadStaves(CPart& part, int staffCount)
{
    const WORD version = m_reader.GetVersion();
    for (int index = 0; index < staffCount && !IsCorrupt(); ++index) {
        auto* staff = new CStaff(NextId());
        m_loaded.push_back(staff);
        m_staves.push_back(staff);
        // The index is also the staff's place in m_staves, and it is the number by which the
        // entries of a system name the staff.
        staff->SetRowIndex(index);
        staff->SetPartId(part.GetId());
        part.AddStaffId(staff->GetId());
        m_reader.Skip(3);
        for (int voice = 0; voice < CStaff::kVoiceCount; ++voice) {
            BYTE program = 0;
            m_reader.ReadBigEndian(&program, 1);
            // The staff's own instrument; it joins the document's list
            // once the load has succeeded.
            staff->ApplyVoiceProgram(voice, program);
        }
        if (version < kOldFirstVersionWithoutStaffPadding)
            m_reader.Skip(4);
        m_reader.Skip(2);
        WORD brackets = 0;
        m_reader.ReadBigEndian(&brackets, 2);
        staff->SetGroupingFlagsDirect(brackets);
    }
    const int templates = m_score.GetInstrumentTemplates().GetCount();
    for (CStaff* staff : m_staves) {
        // Older versions store no index, so the -1 stays and the staff takes its written name. An
        // index within the template list takes the template row instead, and the name and
        // abbreviation just read go unused.
        short templateIndex = -1;
        if (version >= kOldFirstVersionWithTemplateIndex)
            m_reader.ReadBigEndian(&templateIndex, 2);
        const CString name = ReadOldString(kOldStaffNameSize);
        const CString abbreviation = ReadOldString(kOldAbbreviationSize);
        if (templateIndex == -1) {
            staff->SetName(name);
            staff->SetAbbreviation(abbreviation);
        } else if (templateIndex >= 0 && templateIndex < templates) {
            staff->SetTemplateRow(templateIndex);
        }
    }
    return !IsCorrupt();
}

bool CENFOldReader::ReadPage(CPart& part, int page, const CString& imageFolder)
{
    m_reader.Skip(2);
    CPageTemplate pageTemplate;
    int resolution = kOldDefaultResolution;
    if (!pageTemplate.ReadRecognitionPage(m_reader, resolution))
        return Fail("a page without resolution");
    part.GetPageTemplates().AddPageTemplate(pageTemplate);
    const CString imagePath = ReadOldString(kOldImagePathSize);
    // Stored counting from one: number 1 reaches SetPageImage as 0.
    WORD imageNumber = 0;
    m_reader.ReadBigEndian(&imageNumber, 2);
    // The stored path is only data: the part opens it under its own rules
    // for page images.
    if (imagePath.Find('/') >= 0 && !IsCorrupt())
        part.SetPageImage(page, imagePath, imageNumber - 1, imageFolder, m_reader.GetPath());
    WORD systemCount = 0;
    m_reader.ReadBigEndian(&systemCount, 2);
    for (int system = 0; system < systemCount && !IsCorrupt(); ++system) {
        if (!ReadSystem(resolution))
            return false;
    }
    return !IsCorrupt();
}

// Reads the whole list of staff entries first, then builds the columns, then reads and converts
// one record block per entry in the order of the list. The blocks carry no row of their own here,
// so the entry supplies it.
bool CENFOldReader::ReadSystem(int resolution)
{
    const WORD version = m_reader.GetVersion();
    m_reader.Skip(2 + 4);
    WORD entryCount = 0;
    m_reader.ReadBigEndian(&entryCount, 2);
    std::vector<SStaffEntry> entries;
    for (int index = 0; index < entryCount && !IsCorrupt(); ++index) {
        SStaffEntry entry;
        BYTE row = 0;
        BYTE sizeIndex = 0;
        WORD distance = 0;
        m_reader.ReadBigEndian(&row, 1);
        m_reader.Skip(1);
        m_reader.ReadBigEndian(&sizeIndex, 1);
        m_reader.Skip(4);
        if (version < kOldFirstVersionWithoutStaffPadding)
            m_reader.Skip(4);
        m_reader.ReadBigEndian(&distance, 2);
        m_reader.Skip(2);
        if (row >= m_staves.size())
            return Fail("a system names a staff the part does not have");
        if (sizeIndex >= m_staffSizes.size())
            return Fail("a system names a staff size the table does not have");
        entry.row = row;
        entry.sizeIndex = sizeIndex;
        // At a resolution of 300 a distance of 120 becomes 3657, the fraction being cut. The
        // largest two-byte distance gives 599252040 before the division, which still fits a 32-bit
        // int.
        entry.distance = distance * kOldLayoutUnits / resolution;
        entries.push_back(entry);
    }
    m_reader.Skip(8 + 2);
    if (IsCorrupt())
        return false;
    if (entries.empty())
        return Fail("a system without staves");
    if (!BuildColumns(resolution))
        return false;
    int previous = 0;
    for (const SStaffEntry& entry : entries) {
        const int height = m_staffSizes[static_cast<std::size_t>(entry.sizeIndex)];
        // The two values differ in rounding and are not interchangeable. For a height of 50 at
        // resolution 300, this one divides first (12) and gives 365, which the measures store;
        // lineSpace scales first (1524) and gives 381, which the record conversion uses.
        const int lineSpacing = (height / 4) * kOldLayoutUnits / resolution;
        const int lineSpace = height * kOldLayoutUnits / resolution / 4;
        // A height of 1 to 3 fails too, since the division by 4 leaves 0 for the line spacing.
        if (height <= 0 || lineSpacing <= 0 || lineSpace <= 0)
            return Fail("a staff of size 0");
        for (CMeasure* measure : m_measures[static_cast<std::size_t>(entry.row)]) {
            measure->SetVisible(true);
            measure->SetParamDirect(CMeasure::kLineSpacing, lineSpacing);
            // The gap between two staves is shared: a distance of 3657 gives 1828 below the upper
            // staff and 1828 above the next. The first staff of a system has nothing above it, so
            // previous starts at 0.
            measure->SetParamDirect(CMeasure::kSpaceAbove, previous / 2);
            measure->SetParamDirect(CMeasure::kSpaceBelow, entry.distance / 2);
        }
        if (!ReadRecordBlock(resolution))
            return false;
        const bool converted = ConvertStaffBlock(entry.row, lineSpace);
        // The records go before the result is tested, so they are cleared after a failed
        // conversion as well and never mix with those of the next staff.
        ClearRecords();
        if (!converted)
            return false;
        previous = entry.distance;
    }
    return !IsCorrupt();
}

} // namespace ov
