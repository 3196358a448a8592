// Feeds arbitrary bytes to the page layout presets reader and checks that
// every layout it keeps describes a usable page, and that the kept layouts
// written again read back to the same list.

#include "Dialogs/Formatting/PageLayoutPresets.h"

#include "Score/Format/ENFWriter.h"
#include "Score/Texts/TextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<ov::CPageTemplate> layouts;
    if (!ov::ReadPageLayouts(data, static_cast<int>(size), layouts))
        return 0;
    for (const ov::CPageTemplate& layout : layouts) {
        if (layout.width <= 0 || layout.height <= 0 || layout.leftMargin < 0 || layout.topMargin < 0 ||
            layout.leftMargin + static_cast<long long>(layout.rightMargin) >= layout.width)
            __builtin_trap();
    }
    ov::CENFWriter writer;
    writer.WriteString(std::string("VER 008"), ov::kEncodingUtf8);
    const ov::BYTE count = static_cast<ov::BYTE>(layouts.size());
    writer.WriteRaw(&count, 1);
    for (const ov::CPageTemplate& layout : layouts)
        layout.Write(writer);
    std::vector<ov::CPageTemplate> again;
    if (!ov::ReadPageLayouts(writer.GetData(), writer.GetPosition(), again) || again.size() != layouts.size())
        __builtin_trap();
    for (std::size_t i = 0; i < again.size(); ++i) {
        if (again[i] != layouts[i])
            __builtin_trap();
    }
    return 0;
}
