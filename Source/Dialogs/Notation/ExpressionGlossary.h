#pragma once

// The glossary of expression texts the Expression dialog offers: terms in
// Italian, German, French and English with their definitions, read from a
// Latin-1 text of "@language" section headers and "term|definition" lines.
// Lines of up to 3 characters (after trimming) are skipped, lines before
// the first header are Italian, an unknown header keeps the language, and
// a line without "|" is a definition with an empty term.

#include "Mac/MacMFC/Collections/String.h"

#include <vector>

class QByteArray;

namespace ov {

struct SExpressionEntry {
    static constexpr int kItalian = 0;
    static constexpr int kGerman = 1;
    static constexpr int kFrench = 2;
    static constexpr int kEnglish = 3;

    int language = kItalian;
    CString term;
    CString definition;
};

class CExpressionGlossary {
public:
    // The program's glossary resource.
    static constexpr const char* kResourcePath = ":/expressions.mdt";

    // Replaces the entries with those of the text.
    void Read(const QByteArray& text);
    // Reads the file; an unreadable one leaves the glossary empty.
    void Load(const CString& path);

    const std::vector<SExpressionEntry>& GetEntries() const { return m_entries; }
    // The first entry, in file order and of any language, whose term equals
    // the text ignoring case; none when there is none.
    const SExpressionEntry* Find(const CString& text) const;

private:
    std::vector<SExpressionEntry> m_entries;
};

} // namespace ov
