#pragma once

// The two texts of a command: its status-bar prompt and its tool tip, kept
// in the command's string resource separated by a line feed.

#include "Mac/MacMFC/WinTypes.h"

#include <QtCore/QString>

namespace ov {

struct TCommandStrings {
    QString prompt; // before the first line feed
    QString tip;    // after it
};

// Both empty for an id without string. A part that is empty takes the other
// part's text, so a string without line feed is both prompt and tip.
TCommandStrings LoadCommandStrings(UINT nID);

} // namespace ov
