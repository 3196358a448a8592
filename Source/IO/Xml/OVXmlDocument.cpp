/*
 * Feeds a file or a memory buffer to Expat in blocks and builds the element tree from its
 * callbacks. Each load makes one CXmlParseRun, whose stack of open elements supplies the parent of
 * a new element and gathers text until the end tag. Nodes register themselves with the document,
 * which deletes them in its destructor. A parse stops at the first error or at the cap of nodes,
 * and the reason goes to m_errorText. A load clears only that text, not the tree, so each document
 * should take one load.
 */
#include "IO/Xml/OVXmlDocument.h"

#include "IO/Xml/OVXmlNodes.h"

#include <QtCore/QFile>
#include <QtCore/QString>

#include <expat.h>

#include <memory>
#include <string>
#include <utility>

namespace ov {

namespace {

constexpr int kReadBlockBytes = 1024;

} // namespace

// One Expat parse into a document: the handlers' context. No handler but
// elements and character data is registered, so comments, processing
// instructions and the document type leave no trace, and no external entity
// or DTD is ever read.
class CXmlParseRun
{
public:
    // Expat keeps this object's address as the handlers' context, so the run must stay in place
    // while it parses. The null encoding leaves the choice to the document's own declaration.
    explicit CXmlParseRun(COVXmlDocument& document)
        : m_document(document), m_parser(XML_ParserCreate(nullptr), &XML_ParserFree)
    {
        XML_SetUserData(m_parser.get(), this);
        XML_SetElementHandler(m_parser.get(), &CXmlParseRun::OnStart, &CXmlParseRun::OnEnd);
        XML_SetCharacterDataHandler(m_parser.get(), &CXmlParseRun::OnCharacters);
    }

    ~CXmlParseRun()
    {
        // Text of elements left open by an error still reaches them.
        while (!m_open.empty())
            PopElement();
    }

    bool Parse(const char* data, int size, bool final)
    {
        if (XML_Parse(m_parser.get(), data, size, final ? 1 : 0) != XML_STATUS_ERROR)
            return true;
        // Stopping the parser also makes XML_Parse report an error, but only a generic abort. The
        // flag is tested first so that the message names the cap.
        if (m_tooManyNodes) {
            m_document.m_errorText.Format(
                "line %lu: the document has more than %lld elements and attributes, the most one file may hold",
                                          static_cast<unsigned long>(XML_GetCurrentLineNumber(m_parser.get())),
                                          static_cast<long long>(m_document.m_maxNodes));
            return false;
        }
        m_document.m_errorText.Format(
            "line %lu, column %lu: %s",
            static_cast<unsigned long>(XML_GetCurrentLineNumber(m_parser.get())),
            static_cast<unsigned long>(XML_GetCurrentColumnNumber(m_parser.get())),
            XML_ErrorString(XML_GetErrorCode(m_parser.get())));
        return false;
    }

private:
    struct TOpen
    {
        COVXmlElement* element;
        std::string text;
    };

    static void OnStart(void* context, const XML_Char* name, const XML_Char** attributes)
    {
        auto* run = static_cast<CXmlParseRun*>(context);
        if (run->m_tooManyNodes)
            return;
        qint64 nodes = 1;
        for (int i = 0; attributes[i] != nullptr; i += 2)
            ++nodes;
        // The element and its attributes are weighed together before any node is created: with
        // 999998 nodes held and a cap of 1000000, an element with two attributes would make
        // 1000001 and is refused.
        if (static_cast<qint64>(run->m_document.m_nodes.size()) + nodes > run->m_document.m_maxNodes) {
            run->m_tooManyNodes = true;
            XML_StopParser(run->m_parser.get(), XML_FALSE);
            return;
        }
        COVXmlElement* parent = run->m_open.empty() ? nullptr : run->m_open.back().element;
        auto* element = new COVXmlElement(&run->m_document, parent, CString(name));
        if (parent == nullptr && run->m_document.m_root == nullptr)
            run->m_document.m_root = element;
        run->m_open.push_back({element, std::string()});
        for (int i = 0; attributes[i] != nullptr && attributes[i + 1] != nullptr; i += 2)
            new COVXmlAttribute(&run->m_document, element, CString(attributes[i]),
                                CString(attributes[i + 1]));
    }

    static void OnEnd(void* context, const XML_Char*)
    {
        auto* run = static_cast<CXmlParseRun*>(context);
        // The refused element was never pushed, so an end callback that Expat still delivers after
        // the stop would pop its parent instead.
        if (!run->m_tooManyNodes)
            run->PopElement();
    }

    static void OnCharacters(void* context, const XML_Char* text, int length)
    {
        auto* run = static_cast<CXmlParseRun*>(context);
        // Expat may split one run of text over several calls, so the pieces are appended. Text
        // before and after a child element joins into one string.
        if (!run->m_open.empty() && length > 0)
            run->m_open.back().text.append(text, static_cast<size_t>(length));
    }

    void PopElement()
    {
        TOpen& top = m_open.back();
        if (!top.text.empty())
            top.element->SetText(CString(top.text.data(), static_cast<int>(top.text.size())));
        m_open.pop_back();
    }

    COVXmlDocument& m_document;
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> m_parser;
    std::vector<TOpen> m_open;
    // Set when the document's cap of nodes stopped the parse.
    bool m_tooManyNodes = false;
};

COVXmlDocument::~COVXmlDocument()
{
    for (COVXmlBase* node : m_nodes)
        delete node;
}

bool COVXmlDocument::LoadFile(const CString& path)
{
    m_errorText.Empty();
    QFile file(path.ToQString());
    if (!file.open(QIODevice::ReadOnly)) {
        m_errorText = CString(file.errorString());
        return false;
    }
    if (file.size() > kMaxInputBytes) {
        m_errorText = "the file is larger than 100 MiB";
        return false;
    }
    CXmlParseRun run(*this);
    char block[kReadBlockBytes];
    qint64 total = 0;
    for (;;) {
        const qint64 count = file.read(block, kReadBlockBytes);
        if (count < 0) {
            m_errorText = CString(file.errorString());
            return false;
        }
        // The size test above covers only what the file reported on opening. Counting the bytes
        // read holds the limit for a file that grows meanwhile.
        total += count;
        if (total > kMaxInputBytes) {
            m_errorText = "the file is larger than 100 MiB";
            return false;
        }
        // An empty file still makes one final call with no bytes, which Expat reports as an error.
        const bool final = file.atEnd();
        if (!run.Parse(block, static_cast<int>(count), final))
            return false;
        if (final)
            return true;
    }
}

bool COVXmlDocument::LoadBuffer(const char* data, qint64 size)
{
    m_errorText.Empty();
    if (size < 0 || size > kMaxInputBytes) {
        m_errorText = "the document is larger than 100 MiB";
        return false;
    }
    CXmlParseRun run(*this);
    for (qint64 offset = 0;; offset += kReadBlockBytes) {
        const qint64 count = qMin<qint64>(kReadBlockBytes, size - offset);
        // 2500 bytes go as 1024, 1024 and 452, the last one final; size 0 makes a single empty
        // final call.
        const bool final = offset + count >= size;
        if (!run.Parse(data + offset, static_cast<int>(count), final))
            return false;
        if (final)
            return true;
    }
}

} // namespace ov
