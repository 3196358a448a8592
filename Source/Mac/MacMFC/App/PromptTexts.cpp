/*
 * Finds the text of a message-box prompt by its string id. The string table is asked first, and a
 * constant table of English texts fills in for ids that it leaves without text. An id that neither
 * knows yields an empty string rather than an error, so the caller has to allow for that.
 */
#include "Mac/MacMFC/App/PromptTexts.h"

namespace ov {

namespace {

struct PromptText {
    UINT id;
    const char* text;
};

// A failed save, document creation and unavailable commands, the unsigned
// number of data exchange, load and save failures by cause (61728 to
// 61732), and the archive errors (61872 + cause).
constexpr PromptText kPromptTexts[] = {
    {61698, "%1 could not be saved."},
    {61700, "Failed to create an empty document."},
    {61705, "This command is not available."},
    {61719, "Please enter a positive integer"},
    {61728, "Unexpected file format in %1."},
    {61729, "%1 was not found, or its path is not valid."},
    {61730, "The disk is full: %1 could not be written completely."},
    {61731, "Access to %1 was denied: the file could not be read."},
    {61732, "Access to %1 was denied: the file could not be saved."},
    {61872, "No error occurred while reading or writing %1."},
    {61873, "An unexpected error occurred while reading or writing %1."},
    {61874, "%1 was opened for reading and cannot be written."},
    {61875, "Unexpected end of file in %1."},
    {61876, "%1 was opened for writing and cannot be read."},
    {61877, "%1 contains an invalid object reference."},
    {61878, "%1 contains an unknown kind of object."},
    {61879, "%1 was written by an incompatible version of the program."},
};

} // namespace

CString AfxLoadPromptString(UINT nIDPrompt)
{
    CString text;
    // A load that succeeds with an empty text still falls through to the fixed texts, so a blank
    // string-table entry doesn't hide the text listed here.
    if (text.LoadString(nIDPrompt) && !text.IsEmpty())
        return text;
    for (const PromptText& prompt : kPromptTexts) {
        if (prompt.id == nIDPrompt)
            return CString(prompt.text);
    }
    return CString();
}

} // namespace ov
