#pragma once

// One parsed XML file: the element tree Expat fills, and the list of every
// node created for it, which owns them. Used by one thread at a time.

#include "Mac/MacMFC/Collections/String.h"

#include <QtCore/QtGlobal>

#include <vector>

namespace ov {

class COVXmlBase;
class COVXmlElement;

class COVXmlDocument
{
public:
    // The tree is held whole, so larger inputs are refused before parsing.
    static constexpr qint64 kMaxInputBytes = qint64(100) * 1024 * 1024;
    // Each node costs some hundreds of bytes, far more than its text: a
    // document of more elements and attributes together is refused while
    // it is parsed, with a reason that names this cap (a score of 2 MB
    // holds under a tenth of it).
    static constexpr qint64 kMaxNodes = 1000000;

    // A document refusing more than maxNodes elements and attributes.
    explicit COVXmlDocument(qint64 maxNodes = kMaxNodes) : m_maxNodes(maxNodes) {}
    ~COVXmlDocument();
    COVXmlDocument(const COVXmlDocument&) = delete;
    COVXmlDocument& operator=(const COVXmlDocument&) = delete;

    // Parses the whole file (path in UTF-8). True when every byte parsed;
    // otherwise GetErrorText says why (Expat's message with line and column,
    // or the file problem). What was built before an error stays in the
    // document until it is destroyed, but is not to be used.
    bool LoadFile(const CString& path);
    // The same parse over bytes in memory.
    bool LoadBuffer(const char* data, qint64 size);

    COVXmlElement* GetRoot() const { return m_root; }
    const CString& GetErrorText() const { return m_errorText; }

    // Called by the node constructors only.
    void AddNode(COVXmlBase* node) { m_nodes.push_back(node); }

private:
    friend class CXmlParseRun;

    qint64 m_maxNodes;
    COVXmlElement* m_root = nullptr;
    std::vector<COVXmlBase*> m_nodes; // creation order; owned
    CString m_errorText;
};

} // namespace ov
