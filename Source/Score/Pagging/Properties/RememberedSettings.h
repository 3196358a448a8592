#pragma once

// The application settings the page view remembers between its dialogs
// (the property dialogs' defaults, the piano-dynamics hint). Each lives in
// the application's option set or in its value set; a read finds it in
// either and gives the fallback when neither holds an item of that id and
// type (no settings owner, or a test's owner without it); a write goes to
// the set that holds it and is dropped otherwise. GUI thread.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

int ReadRememberedInt(UINT id, int fallback);
void WriteRememberedInt(UINT id, int value);
bool ReadRememberedBool(UINT id, bool fallback);
void WriteRememberedBool(UINT id, bool value);

} // namespace ov
