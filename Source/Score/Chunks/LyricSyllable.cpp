/*
 * Builds, joins and compares lyric syllables; a join goes by the empty flags, not by the texts.
 */
#include "Score/Chunks/LyricSyllable.h"

namespace ov {

CLyricSyllable::CLyricSyllable(const CString& syllableText, char syllableSeparator, int verseIndex)
    : text(syllableText), separator(syllableSeparator), verse(verseIndex), empty(syllableText.IsEmpty())
{
}

bool CLyricSyllable::MergeFrom(const CLyricSyllable& incoming)
{
    if (incoming.empty)
        return !empty;
    if (empty) {
        *this = incoming;
        return true;
    }
    // Verse and width keep their values: "glo" with '-' joined by "ria" with ' ' becomes "gloria"
    // with ' '.
    text += incoming.text;
    separator = incoming.separator;
    return true;
}

bool CLyricSyllable::operator==(const CLyricSyllable& other) const
{
    return text == other.text && separator == other.separator && width == other.width && verse == other.verse
        && empty == other.empty;
}

} // namespace ov
