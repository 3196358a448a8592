#pragma once

// The texts of the framework's message-box prompts by string id. The
// string table holds no text for some prompts of the framework (document
// creation, commands that are not available, load and save failures by
// cause, archive errors); a box by such an id shows a fixed English text
// instead of an empty box. Texts with "%1" take the file's title there.

#include "Mac/MacMFC/Collections/String.h"

namespace ov {

// The string table's text of the id; when that is empty, the framework's
// own text for the id, else the empty text.
CString AfxLoadPromptString(UINT nIDPrompt);

} // namespace ov
