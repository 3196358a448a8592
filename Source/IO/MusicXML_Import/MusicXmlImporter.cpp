// CMusicXmlImporter: the document, the limits and the closing pass.

#include "IO/MusicXML_Import/MusicXmlImporter.h"

#include "IO/MusicXML_Import/MusicXmlImportLogging.h"
#include "IO/MusicXML_Import/MusicXmlValues.h"
#include "IO/Xml/OVXmlDocument.h"
#include "IO/Xml/OVXmlNodes.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Progress.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/ColumnSpacer.h"
#include "Score/Systems/SystemManager.h"

#include <QtCore/QFile>

#include <algorithm>
#include <climits>
#include <vector>

namespace ov {

namespace {

// Layout values of the first column: 1 a one-inch indent, 3 minus a
// quarter inch (1/360 mm units, 9144 an inch).
constexpr int kFirstColumnValue1 = 9144;
constexpr int kFirstColumnValue3 = -2286;
// The closing pass widens every column to this percentage.
constexpr int kClosingWidthPercent = 125;
// How often the columns are fitted again to the room their lines give them.
constexpr int kInsetFitPasses = 3;
// Grouping bits of the staves of one multi-staff part.
constexpr DWORD kGrandStaffMember = 0x100;
constexpr DWORD kGrandStaffFirst = 0x200;
constexpr DWORD kGrandStaffLast = 0x400;

// A compressed MusicXML file (.mxl) is a ZIP archive.
bool IsZipArchive(const CString& path)
{
    QFile file(path.ToQString());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head == QByteArray("PK\x03\x04", 4);
}

} // namespace

CMusicXmlImporter::CMusicXmlImporter(CScore& score, IProgress* progress) : m_score(score), m_pProgress(progress) {}

CMusicXmlImporter::~CMusicXmlImporter() = default;

bool CMusicXmlImporter::Fail(const CString& reason)
{
    if (m_errorText.IsEmpty())
        m_errorText = reason;
    return false;
}

void CMusicXmlImporter::StepProgress()
{
    if (m_pProgress != nullptr)
        m_pProgress->Step(1);
}

bool CMusicXmlImporter::Import(COperationRecorder& recorder, const CString& path)
{
    m_errorText.Empty();
    m_pRecorder = &recorder;
    if (IsZipArchive(path))
        return Fail("the file is a compressed MusicXML archive, which is not read; unpack it first");
    COVXmlDocument document;
    if (!document.LoadFile(path))
        return Fail(document.GetErrorText());
    const COVXmlElement* root = document.GetRoot();
    if (root == nullptr)
        return Fail("the file holds no XML element");

    recorder.Begin(0);
    if (m_pProgress != nullptr)
        m_pProgress->PushRange(2);
    bool result = CreateScorePart();
    if (result && XmlNameIs(*root, "score-partwise") && root->GetChildCount() > 0) {
        if (m_pProgress != nullptr)
            m_pProgress->PushRange(root->GetChildCount());
        for (const COVXmlElement* child = root->GetFirstChild(); child != nullptr && !Failed();
             child = child->GetNextSibling()) {
            if (XmlNameIs(*child, "part-list"))
                ReadPartList(*child);
            else if (XmlNameIs(*child, "part"))
                ReadPart(*child);
            StepProgress();
        }
        if (m_pProgress != nullptr)
            m_pProgress->PopRange();
        result = !Failed();
    } else if (result) {
        CString reason;
        reason.Format("the root element is <%s> with %d children; only a partwise MusicXML score is read",
                      static_cast<const char*>(root->GetName()), root->GetChildCount());
        result = Fail(reason);
    }
    // A refused file is discarded whole, so its closing pass is skipped.
    if (result) {
        StepProgress();
        Finish();
        StepProgress();
    }
    if (m_pProgress != nullptr)
        m_pProgress->PopRange();
    recorder.End();
    return result;
}

bool CMusicXmlImporter::CreateScorePart()
{
    m_pPart = m_score.InsertPart(*m_pRecorder, m_score.GetPartCount());
    CSystemManager* grid = m_pPart != nullptr ? m_pPart->GetSystemManager() : nullptr;
    CSystem* first = grid != nullptr ? grid->GetSystem(0) : nullptr;
    if (first == nullptr)
        return Fail("the score part could not be made");
    first->SetParamValue(1, kFirstColumnValue1);
    first->SetParamValue(3, kFirstColumnValue3);
    m_firstStaffPending = true;
    m_staffCount = 0;
    return true;
}

void CMusicXmlImporter::Finish()
{
    if (m_pProgress != nullptr)
        m_pProgress->PushRange(3);
    for (const TXmlPartInfo& record : m_parts) {
        const int count = static_cast<int>(record.staves.size());
        if (count >= 2) {
            for (int i = 0; i < count; ++i) {
                CStaff* staff = record.staves[static_cast<std::size_t>(i)].staff;
                DWORD flags = staff->GetGroupingFlags() | kGrandStaffMember;
                if (i == 0)
                    flags |= kGrandStaffFirst;
                if (i == count - 1)
                    flags |= kGrandStaffLast;
                staff->SetGroupingFlags(*m_pRecorder, flags);
            }
        }
        if (count >= 1) {
            const CStaff* first = record.staves.front().staff;
            for (int i = 1; i < count; ++i) {
                CStaff* staff = record.staves[static_cast<std::size_t>(i)].staff;
                staff->SetName(first->GetName());
                staff->SetAbbreviation(first->GetAbbreviation());
            }
        }
    }
    UnlockUnevenColumns();
    m_score.Relayout(nullptr);
    m_score.RefreshPages();
    StepProgress();
    CSystemManager* grid = m_pPart->GetSystemManager();
    grid->UpdateTiming();
    // The file's measure widths are not read: each column takes the width
    // its notes call for, so that dense measures get room and sparse ones
    // give theirs up.
    std::vector<int> notesWidths(static_cast<std::size_t>(std::max(grid->GetSystemCount(), 0)), 0);
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        if (CSystem* system = grid->GetSystem(column)) {
            CColumnSpacer(*system, *m_pRecorder).FitWidthToNotes();
            notesWidths[static_cast<std::size_t>(column)] = ScaledWidth(system->GetWidth());
        }
    }
    grid->UpdateSpacing(*m_pRecorder);
    grid->ScaleWidths(kClosingWidthPercent);
    grid->UpdateTiming();
    grid->UpdateSpacing(*m_pRecorder);
    StepProgress();
    PlacePendingSlurs();
    FitTupletsBelow();
    StackNestedTuplets();
    m_score.Relayout(nullptr);
    FitColumnsToInsets(notesWidths);
    StepProgress();
    if (m_pProgress != nullptr)
        m_pProgress->PopRange();
}

int CMusicXmlImporter::ScaledWidth(int width)
{
    return static_cast<int>(static_cast<long long>(kClosingWidthPercent) * width / 100);
}

void CMusicXmlImporter::FitColumnsToInsets(const std::vector<int>& notesWidths)
{
    // The clef, key and time signature that open a line, and the courtesy
    // signatures that close one, take room inside their column: a column
    // only as wide as its notes would crowd them onto the signatures. Each
    // column gets its notes' width plus the room the layout gives it; as
    // the widths move lines may break elsewhere, so the fit is repeated a
    // few times.
    CSystemManager* grid = m_pPart->GetSystemManager();
    for (int pass = 0; pass < kInsetFitPasses; ++pass) {
        bool changed = false;
        for (int column = 0; column < grid->GetSystemCount(); ++column) {
            CSystem* system = grid->GetSystem(column);
            const int notes = static_cast<std::size_t>(column) < notesWidths.size()
                ? notesWidths[static_cast<std::size_t>(column)]
                : 0;
            if (system == nullptr || notes <= 0)
                continue;
            const long long wanted =
                static_cast<long long>(notes) + std::max(system->GetLeftInset(), 0) + std::max(system->GetRightInset(), 0);
            const int width = static_cast<int>(std::min<long long>(wanted, INT_MAX));
            if (width != system->GetWidth()) {
                system->Resize(*m_pRecorder, width);
                changed = true;
            }
        }
        if (!changed)
            break;
        grid->UpdateSpacing(*m_pRecorder);
        m_score.Relayout(nullptr);
    }
}

void CMusicXmlImporter::DurationToType(qint64 duration, qint64 divisions, int& code, int& dots)
{
    // Bounds in 16ths of a quarter, so the comparison stays in integers:
    // duration / divisions >= bound / 16.
    static const struct {
        qint64 sixteenths;
        int code;
        int dots;
    } kRows[] = {
        { 128, 1, 0 }, { 96, 2, 1 }, { 64, 2, 0 }, { 56, 3, 2 }, { 48, 3, 1 }, { 32, 3, 0 },
        { 24, 4, 1 },  { 16, 4, 0 }, { 8, 5, 0 },  { 4, 6, 0 },  { 2, 7, 0 },  { 1, 8, 0 },
    };
    const qint64 perQuarter = qMax<qint64>(divisions, 1);
    for (const auto& row : kRows) {
        if (duration * 16 >= row.sixteenths * perQuarter) {
            code = row.code;
            dots = row.dots;
            return;
        }
    }
    code = 9;
    dots = 0;
}

int CMusicXmlImporter::ReadAccidental(const CString& text)
{
    static const struct {
        const char* text;
        int code;
    } kAccidentals[] = {
        { "sharp", 0x80 },        { "natural-sharp", 0x80 }, { "flat", 0x20 },      { "natural-flat", 0x20 },
        { "natural", 0x08 },      { "double-sharp", 0xC0 },  { "sharp-sharp", 0xC0 }, { "flat-flat", 0x30 },
    };
    for (const auto& entry : kAccidentals) {
        if (text.Compare(entry.text) == 0)
            return entry.code;
    }
    return 0;
}

} // namespace ov
