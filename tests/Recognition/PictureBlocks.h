#pragma once

// Pictures for the drawn test pages written as rows of text, '#' for ink:
// crops of real scanned pages kept in a test as they were read.

#include <QRect>

#include <string>
#include <vector>

namespace ov {
namespace test {

// The rows of the picture as blocks of one row each, from (x, y) down.
inline void AddPicture(std::vector<QRect>& blocks, const std::vector<const char*>& rows, int x, int y)
{
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string row = rows[r];
        for (std::size_t c = 0; c < row.size();) {
            if (row[c] != '#') {
                ++c;
                continue;
            }
            std::size_t end = c;
            while (end < row.size() && row[end] == '#')
                ++end;
            blocks.emplace_back(x + int(c), y + int(r), int(end - c), 1);
            c = end;
        }
    }
}

} // namespace test
} // namespace ov
