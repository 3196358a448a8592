#pragma once

// Block-drawn dynamics letters and pedal marks for the mark suites' pages:
// each a list of black rectangles with its box at (x, y).

#include <QRect>

#include <vector>

namespace ov::test {

// An f, w by h: a stem of the given width in the middle, a hook from the
// stem rightward on the top four rows, a tail leftward on the bottom four,
// and a crossbar a little below the top. The stem stops four rows above the
// bottom so no column is black over the whole height.
inline std::vector<QRect> FBlocks(int x, int y, int w, int h, int stem = 5)
{
    const int stemLeft = x + w / 2 - 2;
    return {QRect(stemLeft, y + 4, stem, h - 8), QRect(stemLeft, y, x + w - stemLeft, 4),
            QRect(x, y + h - 4, stemLeft - x, 4), QRect(x + 2, y + 14, w - 4, 4)};
}

// A p, w by h: a stem of five columns over the whole height (from
// `stemTop` rows down), and a bowl 20 rows high of four-row bars and a
// five-column right side round a counter 12 rows high.
inline std::vector<QRect> PBlocks(int x, int y, int w, int h = 40, int stemTop = 0)
{
    return {QRect(x, y + stemTop, 5, h - stemTop), QRect(x, y, w, 4), QRect(x + w - 5, y, 5, 20),
            QRect(x, y + 16, w, 4)};
}

inline std::vector<QRect> Joined(std::vector<QRect> a, const std::vector<QRect>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A "Ped.", 60 by 40: the P's stem and bowl top at the left, the letters'
// body, a bar along the bottom and the dot apart at the right.
inline std::vector<QRect> PedBlocks(int x, int y)
{
    return {QRect(x, y + 4, 5, 32), QRect(x, y, 15, 4), QRect(x + 15, y + 15, 30, 17), QRect(x + 5, y + 32, 45, 8),
            QRect(x + 54, y + 34, 6, 6)};
}

// A star of two crossing bars, size by size, its horizontal bar from row
// `barTop` down 8 rows.
inline std::vector<QRect> StarBlocks(int x, int y, int size = 20, int barTop = 6)
{
    return {QRect(x + size / 2 - 4, y, 8, size), QRect(x, y + barTop, size, 8)};
}

} // namespace ov::test
