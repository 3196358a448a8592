/*
 * Links XML nodes into a tree as they are constructed: each one joins the document's node list,
 * then goes at the end of its parent's children or its element's attributes, so the order of
 * creation is kept. The links are bare pointers and the document deletes what is in its list, so
 * nodes have to be created with new.
 */
#include "IO/Xml/OVXmlNodes.h"

#include "IO/Xml/OVXmlDocument.h"

#include <cstring>

namespace ov {

COVXmlBase::COVXmlBase(COVXmlDocument* document, const CString& name)
    : m_document(document), m_name(name)
{
    document->AddNode(this);
}

COVXmlElement::COVXmlElement(COVXmlDocument* document, COVXmlElement* parent, const CString& name)
    : COVXmlBase(document, name), m_parent(parent)
{
    if (parent == nullptr)
        return;
    // Both sibling links need the old last child, so m_lastChild changes only after them.
    m_previousSibling = parent->m_lastChild;
    if (parent->m_lastChild != nullptr)
        parent->m_lastChild->m_nextSibling = this;
    else
        parent->m_firstChild = this;
    parent->m_lastChild = this;
    ++parent->m_childCount;
}

bool COVXmlElement::GetAttribute(const char* name, CString& value) const
{
    for (const COVXmlAttribute* attribute = m_firstAttribute; attribute != nullptr;
         attribute = attribute->GetNextAttribute()) {
        const CString& own = attribute->GetName();
        // Equal length is required first, so a name that merely begins alike does not match.
        // Without a match, value keeps what it held.
        if (own.GetLength() == static_cast<int>(std::strlen(name))
            && std::memcmp(static_cast<const char*>(own), name, own.GetLength()) == 0) {
            value = attribute->GetValue();
            return true;
        }
    }
    return false;
}

COVXmlAttribute::COVXmlAttribute(COVXmlDocument* document, COVXmlElement* element,
                                 const CString& name, const CString& value)
    : COVXmlBase(document, name), m_value(value), m_element(element)
{
    m_previousAttribute = element->m_lastAttribute;
    if (element->m_lastAttribute != nullptr)
        element->m_lastAttribute->m_nextAttribute = this;
    else
        element->m_firstAttribute = this;
    element->m_lastAttribute = this;
}

} // namespace ov
