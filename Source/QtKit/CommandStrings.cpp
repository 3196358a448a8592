/*
 * Splits a command's string resource into prompt and tip at the first line feed, then fills an
 * empty half from the other.
 */
#include "QtKit/CommandStrings.h"

#include "Mac/MacMFC/Collections/String.h"

namespace ov {

TCommandStrings LoadCommandStrings(UINT nID)
{
    CString text;
    if (!text.LoadString(nID) || text.IsEmpty())
        return {};
    const QString whole = text.ToQString();
    const int lineFeed = whole.indexOf(QLatin1Char('\n'));
    TCommandStrings strings;
    if (lineFeed < 0) {
        strings.tip = whole;
    } else {
        strings.prompt = whole.left(lineFeed);
        // Later line feeds stay in the tip: "A\nB\nC" gives prompt "A" and tip "B\nC".
        strings.tip = whole.mid(lineFeed + 1);
    }
    if (strings.prompt.isEmpty())
        strings.prompt = strings.tip;
    if (strings.tip.isEmpty())
        strings.tip = strings.prompt;
    return strings;
}

} // namespace ov
