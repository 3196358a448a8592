// CMusicXmlImporter: the notations of a note (tuplets, technical string
// and fret, articulations, slurs, dynamics) and the direction types.

#include "IO/MusicXML_Import/MusicXmlImporter.h"

#include "IO/MusicXML_Import/MusicXmlValues.h"
#include "IO/Xml/OVXmlNodes.h"
#include "Mac/MacMFC/NotImplemented.h"

#include <algorithm>

namespace ov {

namespace {

// Technical numbers beyond any instrument's strings and frets.
constexpr qint64 kMaxTechnicalNumber = 999;

int ArticulationMark(const COVXmlElement& element)
{
    return XmlAttribute(element, "placement").Compare("below") == 0 ? TXmlNotations::kBelow
                                                                     : TXmlNotations::kPresent;
}

void ReadSlur(const COVXmlElement& slur, TXmlNotations& record)
{
    const CString numberText = XmlAttribute(slur, "number");
    const qint64 number = numberText.IsEmpty() ? 1 : XmlLeadingInteger(numberText);
    if (number < 1 || number > TXmlNotations::kSlurNumbers)
        return;
    TXmlNotations::TSlur& entry = record.slurs[static_cast<std::size_t>(number - 1)];
    const CString type = XmlAttribute(slur, "type");
    if (type.Compare("start") == 0)
        entry.type = TXmlNotations::kSlurStart;
    else if (type.Compare("stop") == 0)
        entry.type = TXmlNotations::kSlurStop;
    else if (type.Compare("continue") == 0)
        entry.type = TXmlNotations::kSlurContinue;
    const CString placement = XmlAttribute(slur, "placement");
    if (placement.Compare("above") == 0)
        entry.placement = TXmlNotations::kSlurAbove;
    else if (placement.Compare("below") == 0)
        entry.placement = TXmlNotations::kSlurBelow;
}

} // namespace

bool CMusicXmlImporter::ReadNotations(const COVXmlElement& notations, TXmlNotations& record)
{
    if (notations.GetChildCount() == 0)
        return false;
    for (const COVXmlElement* child = notations.GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        if (XmlNameIs(*child, "tuplet")) {
            record.tuplet = true;
            record.tupletNumber = static_cast<int>(XmlLeadingInteger(XmlAttribute(*child, "number")));
            record.tupletStop = XmlAttribute(*child, "type").Compare("stop") == 0;
        } else if (XmlNameIs(*child, "slur")) {
            ReadSlur(*child, record);
        } else if (XmlNameIs(*child, "dynamics")) {
            record.dynamics.push_back(child);
        } else if (XmlNameIs(*child, "technical")) {
            if (const COVXmlElement* string = XmlFindChild(*child, "string"))
                record.string = static_cast<int>(
                    std::clamp<qint64>(XmlLeadingInteger(string->GetText()), 0, kMaxTechnicalNumber));
            if (const COVXmlElement* fret = XmlFindChild(*child, "fret"))
                record.fret = static_cast<int>(
                    std::clamp<qint64>(XmlLeadingInteger(fret->GetText()), 0, kMaxTechnicalNumber));
        } else if (XmlNameIs(*child, "articulations")) {
            ReadArticulations(*child, record);
        }
    }
    return true;
}

void CMusicXmlImporter::ReadArticulations(const COVXmlElement& articulations, TXmlNotations& record)
{
    for (const COVXmlElement* child = articulations.GetFirstChild(); child != nullptr;
         child = child->GetNextSibling()) {
        if (XmlNameIs(*child, "accent"))
            record.accent = ArticulationMark(*child);
        else if (XmlNameIs(*child, "strong-accent"))
            record.strongAccent = ArticulationMark(*child);
        else if (XmlNameIs(*child, "staccato"))
            record.staccato = ArticulationMark(*child);
        else if (XmlNameIs(*child, "tenuto"))
            record.tenuto = ArticulationMark(*child);
    }
}

void CMusicXmlImporter::UpdateSlurs(const TXmlNotations& record, CDurationChunk& /*stem*/)
{
    const bool any = std::any_of(record.slurs.begin(), record.slurs.end(),
                                 [](const TXmlNotations::TSlur& slur) { return slur.type != TXmlNotations::kSlurNone; });
    if (any)
        NotImplementedWarn("MusicXML import: slurs", __FILE__, __LINE__);
}

void CMusicXmlImporter::InsertNoteDynamics(const TXmlNotations& record, CMeasure& /*measure*/, int /*position*/)
{
    if (!record.dynamics.empty())
        NotImplementedWarn("MusicXML import: dynamics of a note", __FILE__, __LINE__);
}

void CMusicXmlImporter::ReadDirectionType(const COVXmlElement& directionType, int /*p*/, int /*m*/, qint64 /*d*/,
                                          int /*staffIndex*/, int /*voice*/)
{
    if (directionType.GetChildCount() > 0)
        NotImplementedWarn("MusicXML import: directions (wedges, dynamics, pedals, metronome, words)", __FILE__,
                           __LINE__);
}

} // namespace ov
