#pragma once

// The nodes of a parsed XML document: elements and their attributes. Every
// node registers itself with its document when constructed; the document is
// the only owner, so nodes never delete one another and the links between
// them are plain pointers valid for the document's life.

#include "Mac/MacMFC/Collections/String.h"

namespace ov {

class COVXmlDocument;
class COVXmlAttribute;

class COVXmlBase
{
public:
    virtual ~COVXmlBase() = default;
    COVXmlBase(const COVXmlBase&) = delete;
    COVXmlBase& operator=(const COVXmlBase&) = delete;

    COVXmlDocument* GetDocument() const { return m_document; }
    // As written in the file: no namespace processing, a prefix stays.
    const CString& GetName() const { return m_name; }

protected:
    COVXmlBase(COVXmlDocument* document, const CString& name);

private:
    COVXmlDocument* m_document;
    CString m_name;
};

class COVXmlElement : public COVXmlBase
{
public:
    // Links the element after the parent's last child (no parent: a root).
    COVXmlElement(COVXmlDocument* document, COVXmlElement* parent, const CString& name);

    COVXmlElement* GetParent() const { return m_parent; }
    COVXmlElement* GetNextSibling() const { return m_nextSibling; }
    COVXmlElement* GetPreviousSibling() const { return m_previousSibling; }
    COVXmlElement* GetFirstChild() const { return m_firstChild; }
    COVXmlElement* GetLastChild() const { return m_lastChild; }
    COVXmlAttribute* GetFirstAttribute() const { return m_firstAttribute; }
    COVXmlAttribute* GetLastAttribute() const { return m_lastAttribute; }
    int GetChildCount() const { return m_childCount; }
    // Every run of character data directly inside the element, in document
    // order, white space between children included, references replaced.
    const CString& GetText() const { return m_text; }
    void SetText(const CString& text) { m_text = text; }

    // The value of the first attribute whose name matches byte for byte;
    // false and value untouched when there is none.
    bool GetAttribute(const char* name, CString& value) const;

private:
    friend class COVXmlAttribute;

    COVXmlElement* m_parent;
    COVXmlElement* m_nextSibling = nullptr;
    COVXmlElement* m_previousSibling = nullptr;
    COVXmlElement* m_firstChild = nullptr;
    COVXmlElement* m_lastChild = nullptr;
    COVXmlAttribute* m_firstAttribute = nullptr;
    COVXmlAttribute* m_lastAttribute = nullptr;
    int m_childCount = 0;
    CString m_text;
};

class COVXmlAttribute : public COVXmlBase
{
public:
    // Links the attribute after the element's last attribute.
    COVXmlAttribute(COVXmlDocument* document, COVXmlElement* element, const CString& name,
                    const CString& value);

    const CString& GetValue() const { return m_value; }
    COVXmlElement* GetElement() const { return m_element; }
    COVXmlAttribute* GetNextAttribute() const { return m_nextAttribute; }
    COVXmlAttribute* GetPreviousAttribute() const { return m_previousAttribute; }

private:
    CString m_value;
    COVXmlElement* m_element;
    COVXmlAttribute* m_nextAttribute = nullptr;
    COVXmlAttribute* m_previousAttribute = nullptr;
};

} // namespace ov
