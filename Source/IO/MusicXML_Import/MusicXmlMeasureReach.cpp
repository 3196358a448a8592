/*
 * Replays a measure's running position without building any score content. MusicXmlMeasureReach
 * moves the position child by child through DurationOf and MusicXmlBackFrom and keeps the maximum,
 * while MusicXmlGracesAfter looks ahead from a single note. The functions keep no state and only
 * read the XML tree.
 */
#include "IO/MusicXML_Import/MusicXmlMeasureReach.h"

#include "IO/MusicXML_Import/MusicXmlValues.h"
#include "IO/Xml/OVXmlNodes.h"

#include <algorithm>

namespace ov {

namespace {

// The number of the element's duration child (the last one counts, as
// for the reader), never below 0.
qint64 DurationOf(const COVXmlElement& element)
{
    qint64 duration = 0;
    for (const COVXmlElement* child = element.GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        if (XmlNameIs(*child, "duration"))
            duration = std::max<qint64>(0, XmlLeadingInteger(child->GetText()));
    }
    return duration;
}

bool TakesTime(const COVXmlElement& note)
{
    return XmlFindChild(note, "chord") == nullptr && XmlFindChild(note, "grace") == nullptr;
}

} // namespace

qint64 MusicXmlBackFrom(qint64 d, const COVXmlElement& backup)
{
    for (const COVXmlElement* child = backup.GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        // Clamped at each step: from 4, a backup of 6 gives 0, not -2, so a following note of 2
        // ends at 2.
        if (XmlNameIs(*child, "duration"))
            d = std::max<qint64>(0, d - std::max<qint64>(0, XmlLeadingInteger(child->GetText())));
    }
    return d;
}

int MusicXmlGracesAfter(const COVXmlElement& note)
{
    int graces = 0;
    for (const COVXmlElement* next = note.GetNextSibling(); next != nullptr; next = next->GetNextSibling()) {
        if (XmlNameIs(*next, "backup") || XmlNameIs(*next, "forward"))
            break;
        if (!XmlNameIs(*next, "note"))
            continue;
        // A chord note without a grace child ends the count too.
        if (XmlFindChild(*next, "grace") == nullptr)
            break;
        if (XmlFindChild(*next, "chord") == nullptr)
            ++graces;
    }
    return graces;
}

qint64 MusicXmlMeasureReach(const COVXmlElement& measure)
{
    qint64 d = 0;
    qint64 furthest = 0;
    for (const COVXmlElement* child = measure.GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        if ((XmlNameIs(*child, "note") && TakesTime(*child)) || XmlNameIs(*child, "forward"))
            d = std::min<qint64>(d + DurationOf(*child), kXmlNumberLimit);
        else if (XmlNameIs(*child, "backup"))
            d = MusicXmlBackFrom(d, *child);
        // Kept apart from d because a backup lowers d: a note of 4, a backup of 4 and a note of 2
        // leave d at 2 but the reach at 4.
        furthest = std::max(furthest, d);
    }
    return furthest;
}

} // namespace ov
