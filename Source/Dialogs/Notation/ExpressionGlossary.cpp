/*
 * Parses the expression glossary into a flat list in file order and looks terms up in it. Load
 * reads the file and hands its bytes to Read, which tags each entry with the language of the last
 * known section header; Find then scans the list from the front.
 */
#include "Dialogs/Notation/ExpressionGlossary.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QString>

namespace ov {

namespace {

// Shorter lines carry nothing.
constexpr int kShortestEntry = 4;
// Longer lines are cut.
constexpr int kLongestLine = 1023;

const struct {
    const char* header;
    int language;
} kSectionHeaders[] = {
    { "@italian", SExpressionEntry::kItalian },
    { "@german", SExpressionEntry::kGerman },
    { "@french", SExpressionEntry::kFrench },
    { "@english", SExpressionEntry::kEnglish },
};

} // namespace

void CExpressionGlossary::Read(const QByteArray& text)
{
    m_entries.clear();
    int language = SExpressionEntry::kItalian;
    for (const QByteArray& raw : text.split('\n')) {
        // The cut comes before trimming, so leading blanks count towards the limit. Trimming also
        // drops the carriage return of a CRLF line.
        const QString line = QString::fromLatin1(raw.left(kLongestLine)).trimmed();
        if (line.size() < kShortestEntry)
            continue;
        if (line.startsWith(QLatin1Char('@'))) {
            const QString header = line.toLower();
            for (const auto& section : kSectionHeaders) {
                // The whole trimmed line must match, in any letter case: "@German" switches the
                // language, "@german terms" does not.
                if (header == QLatin1String(section.header))
                    language = section.language;
            }
            continue;
        }
        SExpressionEntry entry;
        entry.language = language;
        // Only the first bar separates: "a|b|c" gives the term "a" and the definition "b|c".
        const int bar = line.indexOf(QLatin1Char('|'));
        if (bar < 0) {
            entry.definition = CString(line);
        } else {
            entry.term = CString(line.left(bar));
            entry.definition = CString(line.mid(bar + 1));
        }
        m_entries.push_back(entry);
    }
}

void CExpressionGlossary::Load(const CString& path)
{
    QFile file(path.ToQString());
    if (!file.open(QIODevice::ReadOnly)) {
        m_entries.clear();
        return;
    }
    Read(file.readAll());
}

// The result points into m_entries, so it must not be used after the next Read or Load.
const SExpressionEntry* CExpressionGlossary::Find(const CString& text) const
{
    const QString wanted = text.ToQString();
    for (const SExpressionEntry& entry : m_entries) {
        if (entry.term.ToQString().compare(wanted, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

} // namespace ov
