// CMusicXmlExporter: the document frame: declaration, document type, title,
// identification, defaults with the page layout, and the save.

#include "IO/MusicXML_Export/MusicXmlExporter.h"

#include "IO/MusicXML_Export/MusicXmlExportLogging.h"
#include "IO/Xml/OVXmlWriter.h"
#include "Score/PageLayout/Pages/PageTemplate.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Progress.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <QtCore/QDate>

#include <algorithm>
#include <climits>

namespace ov {

namespace {

constexpr char kDocType[] = "score-partwise PUBLIC \"-//Recordare//DTD MusicXML 1.1 Partwise//EN\" "
                            "\"http://www.musicxml.org/dtds/partwise.dtd\"";

// The longest value a note can have, in quarters (a double-dotted breve
// stays below it): every duration written fits 32 bits when this does.
constexpr long long kLongestNoteQuarters = 16;

} // namespace

CMusicXmlExporter::CMusicXmlExporter(const CString& path, CScore* score) : m_pScore(score), m_path(path) {}

// Defaulted here, not in the header, because the unique_ptr member needs the complete COVXmlWriter
// type to delete it.
CMusicXmlExporter::~CMusicXmlExporter() = default;

CString CMusicXmlExporter::GetPartFileName(const CString& path, int partIndex, int partCount)
{
    if (partCount <= 1)
        return path;
    CString name = path;
    CString tag;
    tag.Format("_part%d", partIndex + 1);
    // For "song.xml" and part index 1 of 3, the length is 8, so the tag goes in at 4 and gives
    // "song_part2.xml". The max keeps the position from going negative for names under four
    // characters.
    name.Insert(std::max(0, name.GetLength() - 4), tag);
    return name;
}

// Returns false for a missing part, for divisions that do not fit, or for a failed save; each of
// these paths still steps and pops the progress range. The writer exists only between its creation
// here and the reset at the end, so the Write methods can run only inside this call.
bool CMusicXmlExporter::Export(IProgress& progress, int partIndex)
{
    progress.PushRange(1);
    const CPart* part = m_pScore != nullptr ? m_pScore->GetPart(partIndex) : nullptr;
    bool saved = false;
    if (part == nullptr) {
        // Nothing has been written at this point, so a missing part leaves no file behind.
        qCWarning(lcMusicXmlExport) << "No score part" << partIndex << "to export";
    } else if (ComputeDivisions(*part)) {
        m_pWriter = std::make_unique<COVXmlWriter>();
        m_pWriter->WriteDeclaration(false);
        m_pWriter->WriteDocType(kDocType);
        m_pWriter->StartElement("score-partwise", false, true);
        m_pWriter->AddAttribute("version", CString("2.0"));
        m_pWriter->CloseStartTag();
        // MusicXML fixes the order of these children: title, identification, defaults, part list,
        // then parts. The export parts are formed before the part list that names them, and the
        // line starts are mapped before the parts are written.
        m_pWriter->WriteTextElement("movement-title", m_pScore->GetTitle());
        WriteIdentification();
        WriteDefaults(*part);
        FormExportParts(*part);
        MapLineStarts(*part);
        WritePartList();
        for (TExportPart& exportPart : m_exportParts)
            WritePart(exportPart);
        m_pWriter->EndElement();
        saved = m_pWriter->SaveToFile(GetPartFileName(m_path, partIndex, m_pScore->GetPartCount()));
        if (!saved)
            qCWarning(lcMusicXmlExport) << "Could not save the MusicXML file of part" << partIndex;
    }
    progress.Step(1);
    progress.PopRange();
    // The keys are pointers to beam spans of the score, so they are dropped with the call that
    // collected them.
    m_beamStaffNumbers.clear();
    m_pWriter.reset();
    return saved;
}

// Takes ten times the part's factor as divisions per quarter, then checks the longest duration
// against int. With factor 1 that is 10 divisions and 160 for the 16-quarter bound; a longer
// measure raises the bound. Without such a measure, factor 13421772 still fits (2147483520) and
// 13421773 does not (2147483680). On failure m_divisions keeps its previous value.
bool CMusicXmlExporter::ComputeDivisions(const CPart& part)
{
    const long long divisions = 10 * part.GetDivisionsFactor();
    long long longest = divisions * kLongestNoteQuarters;
    const CSystemManager* grid = part.GetSystemManager();
    // A part without a system manager is checked against the note bound alone.
    for (int column = 0; grid != nullptr && column < grid->GetSystemCount(); ++column)
        longest = std::max(longest, MeasureLength(divisions, *grid->GetSystem(column)));
    if (longest > INT_MAX) {
        qCWarning(lcMusicXmlExport) << "Divisions" << divisions << "per quarter do not fit the durations of part"
                                    << part.GetIndex() << "; nothing exported";
        return false;
    }
    // The narrowing loses nothing, because 16 times this value has just been found to fit an int.
    m_divisions = static_cast<int>(divisions);
    return true;
}

void CMusicXmlExporter::WriteIdentification()
{
    m_pWriter->StartElement("identification");
    // The third argument keeps the start tag open for attributes until CloseStartTag; the same
    // pattern is used wherever an element here has attributes.
    m_pWriter->StartElement("creator", false, true);
    m_pWriter->AddAttribute("type", CString("composer"));
    m_pWriter->CloseStartTag();
    m_pWriter->WriteText(m_pScore->GetComposer());
    m_pWriter->EndElement();
    m_pWriter->StartElement("encoding");
    m_pWriter->WriteTextElement("software", CString("Orvella"));
    const QDate today = QDate::currentDate();
    CString date;
    date.Format("%04i-%02i-%02i", today.year(), today.month(), today.day());
    m_pWriter->WriteTextElement("encoding-date", date);
    // Tells a reader that line and page breaks are given as attributes of print elements, so it
    // can rely on them instead of breaking lines itself.
    for (const char* attribute : { "new-system", "new-page" }) {
        // With the second argument true the element is empty: CloseStartTag finishes it and no
        // EndElement follows.
        m_pWriter->StartElement("supports", true, true);
        m_pWriter->AddAttribute("attribute", CString(attribute));
        m_pWriter->AddAttribute("element", CString("print"));
        m_pWriter->AddAttribute("type", CString("yes"));
        m_pWriter->AddAttribute("value", CString("yes"));
        m_pWriter->CloseStartTag();
    }
    m_pWriter->EndElement();
    m_pWriter->EndElement();
}

void CMusicXmlExporter::WriteDefaults(const CPart& part)
{
    m_pWriter->StartElement("defaults");
    m_pWriter->StartElement("scaling");
    // Must agree with kUnitsPerTenth: 6 mm are 2160 layout units, and 2160 / 40 gives 54 units per
    // tenth. Changing one without the other would scale every written length wrongly.
    m_pWriter->WriteTextElement("millimeters", 6.0);
    m_pWriter->WriteTextElement("tenths", 40);
    m_pWriter->EndElement();
    const CPageTemplateList& templates = part.GetPageTemplates();
    switch (templates.GetPageMode()) {
    // Writes the scaling alone, with no default page layout.
    case CPageTemplateList::kFromRecognition:
        break;
    case CPageTemplateList::kLooseLeaf:
    case CPageTemplateList::kLooseLeafWithHeader: {
        const CPageTemplate& page = templates.GetFixedTemplate(0);
        WritePageLayoutElement(page.height, page.width);
        WritePageMargins("both", page.leftMargin, page.rightMargin, page.topMargin, page.bottomMargin);
        m_pWriter->EndElement();
        break;
    }
    // Both page sides share the size of fixed template 2, but each takes its own margins. Index 2
    // supplies the odd margins and index 1 the even ones, which fits a page index counted from 0,
    // where index 2 is the third page.
    case CPageTemplateList::kFacing:
    case CPageTemplateList::kFacingWithHeader: {
        const CPageTemplate& page = templates.GetFixedTemplate(2);
        WritePageLayoutElement(page.height, page.width);
        const CPageTemplate odd = templates.GetTemplateForPage(2);
        WritePageMargins("odd", odd.leftMargin, odd.rightMargin, odd.topMargin, odd.bottomMargin);
        const CPageTemplate even = templates.GetTemplateForPage(1);
        WritePageMargins("even", even.leftMargin, even.rightMargin, even.topMargin, even.bottomMargin);
        m_pWriter->EndElement();
        break;
    }
    case CPageTemplateList::kFitToPaper: {
        const CPageTemplate page = templates.GetTemplateForPage(0);
        WritePageLayoutElement(page.height, page.width);
        WritePageMargins("both", page.leftMargin, page.rightMargin, page.topMargin, page.bottomMargin);
        m_pWriter->EndElement();
        break;
    }
    // Any other mode gets the size of a default-constructed template and no margins.
    default: {
        const CPageTemplate page;
        WritePageLayoutElement(page.height, page.width);
        m_pWriter->EndElement();
        break;
    }
    }
    m_pWriter->EndElement();
}

// Leaves page-layout open so that the caller can add margins inside it; every caller must close it
// with EndElement. A height of 106920 units (297 mm) is written as 1980 tenths.
void CMusicXmlExporter::WritePageLayoutElement(int height, int width)
{
    m_pWriter->StartElement("page-layout");
    // The cast keeps the fraction: 100 units give about 1.85 tenths, where integer division would
    // give 1.
    m_pWriter->WriteTextElement("page-height", height / static_cast<double>(kUnitsPerTenth));
    m_pWriter->WriteTextElement("page-width", width / static_cast<double>(kUnitsPerTenth));
}

// A null type writes the margins without a type attribute, and the start tag is then not held
// open. The four values follow the order MusicXML requires; 5400 units (15 mm) become 100 tenths.
void CMusicXmlExporter::WritePageMargins(const char* type, int left, int right, int top, int bottom)
{
    m_pWriter->StartElement("page-margins", false, type != nullptr);
    if (type != nullptr) {
        m_pWriter->AddAttribute("type", CString(type));
        m_pWriter->CloseStartTag();
    }
    m_pWriter->WriteTextElement("left-margin", left / static_cast<double>(kUnitsPerTenth));
    m_pWriter->WriteTextElement("right-margin", right / static_cast<double>(kUnitsPerTenth));
    m_pWriter->WriteTextElement("top-margin", top / static_cast<double>(kUnitsPerTenth));
    m_pWriter->WriteTextElement("bottom-margin", bottom / static_cast<double>(kUnitsPerTenth));
    m_pWriter->EndElement();
}

} // namespace ov
