#pragma once

// CSystemTemplateList: the system types a new score or a new part can be
// laid out with, read from the program's text resource ":/SysTempl.dat".
// Each type names its template score under ":/templates/". GUI thread.
//
// The text is a sequence of tokens separated by white space: the number of
// types, then per type its name, its file, the systems on Letter and on A4
// pages, the staff count S, the measures per system, the tablature mark
// ("T") and the percussion mark ("P"), then S staff lines of eight tokens:
// line spacing for Letter and for A4, instrument-template row, spacing
// below for Letter and for A4, the bracketing flags as "0x" and four hex
// digits, the clef kind and the key.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Parts/StaffSetup.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace ov {

class CSystemTemplateList {
public:
    static constexpr int kMaxTemplates = 20;
    static constexpr const char* kResourcePath = ":/SysTempl.dat";
    static constexpr const char* kTemplateFolder = ":/templates/";

    // Loads the program's list; empty when the resource cannot be read.
    CSystemTemplateList();
    // Reads the given text only, without the resource.
    explicit CSystemTemplateList(const QByteArray& text);

    // Reads the resource at the path over the list; an empty list when it
    // cannot be opened.
    void Load(const QString& path = QString::fromLatin1(kResourcePath));
    // Reads the text over the list: at most kMaxTemplates types, and only
    // whole ones. Reading stops at the end of the text or at a number that
    // does not read; a type cut off there is dropped. A type of more than
    // 32 staves keeps its first 32.
    void Parse(const QByteArray& text);

    int GetCount() const { return static_cast<int>(m_templates.size()); }
    // The type at the index, or none outside the list.
    const SSystemTemplate* GetAt(int index) const;
    const std::vector<SSystemTemplate>& GetTemplates() const { return m_templates; }
    // The first index whose name is exactly the name, or -1.
    int Find(const CString& name) const;

    // The token of the bracketing flags: four hexadecimal digits after two
    // characters, a digit that is none counting as 0; a token of another
    // length than six gives 0.
    static int ParseFlags(const QByteArray& token);

private:
    std::vector<SSystemTemplate> m_templates;
};

} // namespace ov
