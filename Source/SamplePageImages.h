#pragma once

// The sample page images the program gives every user to try recognition
// on: copied at start-up from the program's "Samples" folder into the
// user's documents folder ("Orvella Sample Files").

#include "Mac/MacMFC/Collections/String.h"

namespace ov {

// Copies each sample that the target folder (made when missing) does not
// hold yet. A source that is missing, empty or cannot be read whole leaves
// no target file behind; a target that exists is never overwritten.
// Failures are silent, per file. Returns the number of files copied.
int CopySamplePageImages(const CString& sourceFolder, const CString& targetFolder);

} // namespace ov
