/*
 * Moves a status text on by one step: counts and strips its dots, then appends the next number of
 * them.
 */
#include "ImageEditor/Scanning/CycleEllipsis.h"

#include <string>

namespace ov {

CString CycleEllipsis(const CString& text, int cycle)
{
    const std::string bytes(static_cast<const char*>(text));
    if (bytes.empty() || bytes.back() != '.' || cycle <= 0)
        return text;
    std::string kept;
    int dots = 0;
    for (const char c : bytes) {
        if (c == '.')
            ++dots;
        else
            kept.push_back(c);
    }
    // With a cycle of 6, three dots become four; five give 6 % 6 = 0, raised to 1.
    int count = (dots + 1) % cycle;
    if (count < 2)
        count = 1;
    kept.append(static_cast<std::size_t>(count), '.');
    return CString(kept.c_str());
}

} // namespace ov
