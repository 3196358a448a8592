/*
 * Finds connected dark shapes in one pass from left to right. The constructor reduces the
 * rectangle to the part inside the image, ScanColumns turns its columns into vertical runs, and
 * Label links the runs of each column to objects that reached the column before. Label keeps those
 * still growing in an active list and moves an object to the result once a column adds nothing to
 * it. Run clears the earlier results first, so it can be repeated.
 */
#include "Recognition/networks/VerScanner.h"

#include "Recognition/networks/TarvixCImg.h"

#include <algorithm>
#include <cstdint>

namespace ov::tarvix {

namespace {

// A pixel of this value or darker is ink.
constexpr unsigned char kDarkest = 170;

// An object that may still grow; touched tells whether the current column has given it a run.
struct Active {
    std::shared_ptr<VerObject> object;
    bool touched = false;
};

// Whether the object has a run in the column that touches run, diagonally
// included.
bool Touches(const VerObject& object, int column, const VerRun& run)
{
    const auto found = object.Columns().find(column);
    if (found == object.Columns().end())
        return false;
    // Widening by one row lets corners count: run 5 to 7 touches 2 to 4 and 8 to 9, but not 0 to
    // 3.
    for (const VerRun& other : found->second)
        if (other.bottom >= run.top - 1 && run.bottom >= other.top - 1)
            return true;
    return false;
}

} // namespace

VerScanner::VerScanner(std::shared_ptr<Image> image, const Rect& rect) : RecogTask(std::move(image)), m_rect(rect)
{
    const int width = m_image ? m_image->width() : 0;
    const int height = m_image ? m_image->height() : 0;
    if (m_rect.x == 0 && m_rect.y == 0 && m_rect.width == 0 && m_rect.height == 0) {
        m_rect = {0, 0, width, height};
        return;
    }
    // 64-bit sums, since x + width may pass the range of int before it is clipped.
    const std::int64_t left = std::max<std::int64_t>(m_rect.x, 0);
    const std::int64_t top = std::max<std::int64_t>(m_rect.y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{m_rect.x} + m_rect.width, width);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{m_rect.y} + m_rect.height, height);
    if (right <= left || bottom <= top)
        m_rect = {};
    else
        m_rect = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                  static_cast<int>(bottom - top)};
}

bool VerScanner::Run()
{
    m_columns.clear();
    m_objects.clear();
    if (m_rect.width > 0 && m_rect.height > 0) {
        ScanColumns();
        Label();
    }
    return true;
}

void VerScanner::ScanColumns()
{
    m_columns.resize(static_cast<std::size_t>(m_rect.x) + static_cast<std::size_t>(m_rect.width));
    const int imageWidth = m_image->width();
    const unsigned char* pixels = m_image->data();
    const int lastRow = m_rect.y + m_rect.height - 1;
    for (int c = m_rect.x; c < m_rect.x + m_rect.width; ++c) {
        std::vector<VerRun>& runs = m_columns[static_cast<std::size_t>(c)];
        int start = -1;
        for (int r = m_rect.y; r <= lastRow; ++r) {
            const bool dark = pixels[static_cast<std::size_t>(r) * imageWidth + c] <= kDarkest;
            if (dark && start < 0)
                start = r;
            else if (!dark && start >= 0) {
                runs.push_back({start, r - 1});
                start = -1;
            }
        }
        if (start >= 0)
            runs.push_back({start, lastRow});
    }
}

void VerScanner::Label()
{
    std::vector<Active> active;
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c) {
        std::vector<std::shared_ptr<VerObject>> begun;
        for (const VerRun& run : m_columns[static_cast<std::size_t>(c)]) {
            VerObject* first = nullptr;
            for (std::size_t i = 0; i < active.size();) {
                // Only column c - 1 counts, so an object that already got a run in column c can
                // take another, as where a stroke forks.
                if (!Touches(*active[i].object, c - 1, run)) {
                    ++i;
                } else if (first == nullptr) {
                    first = active[i].object.get();
                    first->AddRun(c, run);
                    active[i].touched = true;
                    ++i;
                } else {
                    // This run bridges two objects: the later one's runs, those of column c
                    // included, go into the first. The index stays, as the erase moves the next
                    // object to i.
                    first->Merge(*active[i].object);
                    active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
            if (first == nullptr)
                begun.push_back(std::make_shared<VerObject>(c, run));
        }
        // Objects begun in this column wait outside the active list until after this sweep, which
        // would otherwise end them as untouched. Going backwards, an erase moves only entries
        // already handled.
        for (std::size_t i = active.size(); i-- > 0;) {
            if (active[i].touched) {
                active[i].touched = false;
            } else {
                m_objects.push_back(std::move(active[i].object));
                active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        for (std::shared_ptr<VerObject>& object : begun)
            active.push_back({std::move(object), false});
    }
    for (std::size_t i = active.size(); i-- > 0;)
        m_objects.push_back(std::move(active[i].object));
}

} // namespace ov::tarvix
