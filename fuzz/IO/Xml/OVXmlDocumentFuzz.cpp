// Feeds arbitrary bytes to the XML loader and walks whatever tree it built,
// reading every name, text and attribute, so that a dangling link or a read
// outside a node is caught by the address sanitizer.

#include "IO/Xml/OVXmlDocument.h"
#include "IO/Xml/OVXmlNodes.h"

#include <cstddef>
#include <cstdint>

namespace {

size_t Walk(const ov::COVXmlElement* element)
{
    size_t bytes = 0;
    for (; element != nullptr; element = element->GetNextSibling()) {
        bytes += static_cast<size_t>(element->GetName().GetLength() + element->GetText().GetLength());
        for (const ov::COVXmlAttribute* attribute = element->GetFirstAttribute(); attribute != nullptr;
             attribute = attribute->GetNextAttribute())
            bytes += static_cast<size_t>(attribute->GetValue().GetLength());
        bytes += Walk(element->GetFirstChild());
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ov::COVXmlDocument document;
    document.LoadBuffer(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    Walk(document.GetRoot());
    return 0;
}
