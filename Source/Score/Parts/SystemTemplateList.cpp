/*
 * Reads the system templates from a text of tokens separated by white space. Load passes the
 * file's contents to Parse, which reads the count and then has ReadSystemTemplate take one type
 * after another from a shared CTemplateTokens. The tokens have no marks between types, so each
 * type must use up exactly its own tokens or the following ones are read out of step. Missing or
 * unreadable tokens travel up as empty optionals and end the reading, while the types already
 * complete stay in the list.
 */
#include "Score/Parts/SystemTemplateList.h"

#include <QFile>

#include <algorithm>
#include <cstddef>
#include <optional>

namespace ov {

namespace {

constexpr int kTemplateFlagsLength = 6;
constexpr int kTemplateFlagsDigits = 2;
constexpr int kTemplateHexBase = 16;
constexpr int kTemplateHexBits = 4;

// Walks the text's tokens in order.
class CTemplateTokens {
public:
    explicit CTemplateTokens(const QByteArray& text) : m_tokens(text.simplified().split(' '))
    {
        // Splitting an empty text still gives one empty token, which would count as a token to
        // read.
        if (text.simplified().isEmpty())
            m_tokens.clear();
    }

    std::optional<QByteArray> Text()
    {
        if (m_next >= m_tokens.size())
            return std::nullopt;
        return m_tokens.at(m_next++);
    }

    // Uses up the token even when it is not a decimal number.
    std::optional<int> Number()
    {
        const std::optional<QByteArray> token = Text();
        if (!token)
            return std::nullopt;
        bool ok = false;
        const int value = token->toInt(&ok);
        if (!ok)
            return std::nullopt;
        return value;
    }

private:
    QList<QByteArray> m_tokens;
    int m_next = 0;
};

std::optional<SSystemTemplate> ReadSystemTemplate(CTemplateTokens& tokens)
{
    SSystemTemplate entry;
    // The order of these reads is the order of the tokens in the text. They are checked together
    // afterwards, since reading past the end only gives an empty value.
    const std::optional<QByteArray> name = tokens.Text();
    const std::optional<QByteArray> file = tokens.Text();
    const std::optional<int> letterSystems = tokens.Number();
    const std::optional<int> a4Systems = tokens.Number();
    const std::optional<int> staves = tokens.Number();
    const std::optional<int> measures = tokens.Number();
    const std::optional<QByteArray> tablature = tokens.Text();
    const std::optional<QByteArray> percussion = tokens.Text();
    if (!percussion || !name || !file || !letterSystems || !a4Systems || !staves || !measures || !tablature)
        return std::nullopt;
    entry.name = CString(name->constData());
    entry.file = CString(file->constData());
    entry.headerVariants = { *letterSystems, *a4Systems };
    entry.headerB = *measures;
    entry.flags = { *tablature == "T", *percussion == "P" };
    entry.staffCount = std::clamp(*staves, 0, SSystemTemplate::kMaxStaves);
    // Runs over the count as written, not the limited one: a type of 40 staves keeps 32, but all
    // 320 of its values are read so that the next type starts at its name. A huge count ends with
    // the text.
    for (int staff = 0; staff < *staves; ++staff) {
        std::array<int, SSystemTemplate::kEntryValues> values{};
        for (int value = 0; value < SSystemTemplate::kEntryValues; ++value) {
            constexpr int kFlagsValue = 5;
            if (value == kFlagsValue) {
                // Read as text because Number takes decimal digits only and would refuse the "0x"
                // form.
                const std::optional<QByteArray> flags = tokens.Text();
                if (!flags)
                    return std::nullopt;
                values[static_cast<std::size_t>(value)] = CSystemTemplateList::ParseFlags(*flags);
                continue;
            }
            const std::optional<int> number = tokens.Number();
            if (!number)
                return std::nullopt;
            values[static_cast<std::size_t>(value)] = *number;
        }
        if (staff < SSystemTemplate::kMaxStaves)
            entry.staves[static_cast<std::size_t>(staff)] = values;
    }
    return entry;
}

} // namespace

CSystemTemplateList::CSystemTemplateList()
{
    Load();
}

CSystemTemplateList::CSystemTemplateList(const QByteArray& text)
{
    Parse(text);
}

void CSystemTemplateList::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A failed load drops the earlier list too.
        m_templates.clear();
        return;
    }
    Parse(file.readAll());
}

void CSystemTemplateList::Parse(const QByteArray& text)
{
    m_templates.clear();
    CTemplateTokens tokens(text);
    const std::optional<int> count = tokens.Number();
    if (!count)
        return;
    // The count is only an upper limit; zero or a negative one leaves the list empty.
    const int wanted = std::min(*count, kMaxTemplates);
    for (int index = 0; index < wanted; ++index) {
        std::optional<SSystemTemplate> entry = ReadSystemTemplate(tokens);
        if (!entry)
            return;
        m_templates.push_back(*entry);
    }
}

// The pointer leads into the list itself and is no longer valid once Load or Parse has run again.
const SSystemTemplate* CSystemTemplateList::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &m_templates[static_cast<std::size_t>(index)];
}

int CSystemTemplateList::Find(const CString& name) const
{
    for (int index = 0; index < GetCount(); ++index) {
        if (m_templates[static_cast<std::size_t>(index)].name == name)
            return index;
    }
    return -1;
}

int CSystemTemplateList::ParseFlags(const QByteArray& token)
{
    if (token.size() != kTemplateFlagsLength)
        return 0;
    int flags = 0;
    for (int at = kTemplateFlagsDigits; at < kTemplateFlagsLength; ++at) {
        // A character that is no digit gives 0 but keeps its place: "0x001F" gives 31, and
        // "0x1G02" reads like "0x1002".
        const int digit = QByteArray(1, token.at(at)).toInt(nullptr, kTemplateHexBase);
        flags = (flags << kTemplateHexBits) | digit;
    }
    return flags;
}

} // namespace ov
