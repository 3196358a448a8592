/*
 * Converts template names between their shown and stored forms, character for character; an
 * underscore does not survive the round trip, since "A_B" is stored unchanged but shown as "A B".
 */
#include "Dialogs/Templates/TemplateNames.h"

namespace ov {

namespace {

bool IsTemplateSpace(char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

} // namespace

CString TemplateStoredName(const CString& displayName)
{
    CString stored = displayName;
    for (int index = 0; index < stored.GetLength(); ++index) {
        if (IsTemplateSpace(stored[index]))
            stored.SetAt(index, '_');
    }
    return stored;
}

CString TemplateDisplayName(const CString& storedName)
{
    CString display = storedName;
    display.Replace('_', ' ');
    return display;
}

} // namespace ov
