#pragma once

// The program's document templates. CMultiExtDocTemplate is the framework's
// multi-document template whose filter-extension field may list several
// extensions separated by ";" (".mid;.midi;.rmi"), any of which makes a file
// the template's own. COrvellaMultiDocTemplate is the score template: the
// same behaviour under a run-time class of its own, so that the score
// template can be told from the others. GUI thread only.

#include "Mac/MacMFC/Document/MultiDocTemplate.h"

namespace ov {

class CMultiExtDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CMultiExtDocTemplate)
public:
    using CMultiDocTemplate::CMultiDocTemplate;

    // yesAlreadyOpen with the document when an open document of the
    // template has the path (canonical paths, case kept, as the framework
    // compares them); yesAttemptNative when the extension of the path's
    // file-name part equals one of the listed extensions, ignoring case
    // (empty pieces are skipped, a name without "." has no extension);
    // yesAttemptForeign otherwise.
    Confidence MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch) override;
};

class COrvellaMultiDocTemplate : public CMultiExtDocTemplate {
    DECLARE_DYNAMIC(COrvellaMultiDocTemplate)
public:
    using CMultiExtDocTemplate::CMultiExtDocTemplate;
};

} // namespace ov
