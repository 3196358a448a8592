#pragma once

// Why the page loaders last refused a page file or one of its pages, for
// the callers that tell a user or the log which file failed and why (too
// large, cut short, not an image): each loader forgets the reason of the
// load before it and keeps the first reason it meets. Every thread keeps
// its own.

#include <QString>

namespace ov {

// Forgets the reason of the last load; the loaders call it as they begin.
void ClearPageFileFault();
// Keeps the reason unless one is kept since the last clear.
void NotePageFileFault(const QString& reason);
// The reason kept since the last clear; empty when none.
QString GetPageFileFault();
// The reason kept, or `otherwise` when none is.
QString PageFileFaultOr(const QString& otherwise);

} // namespace ov
