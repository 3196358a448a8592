#pragma once

// Cuts a rectangle of the page image into connected ink objects: each column
// becomes vertical runs of dark pixels (170 or less), and runs of
// neighbouring columns that touch, diagonally too, join into one object.
// Objects come out in the order in which they end (the column after their
// last), and among objects ending together in reverse order of their place
// in the active list.

#include "Recognition/networks/RecogTask.h"
#include "Recognition/networks/VerObject.h"

#include <memory>
#include <vector>

namespace ov::tarvix {

class VerScanner : public RecogTask {
public:
    // A rectangle of four zeros stands for the whole image. The rectangle is
    // clipped to the image: no pixel outside it is read.
    VerScanner(std::shared_ptr<Image> image, const Rect& rect);

    // Scans the columns and labels the objects into a new object list;
    // returns true.
    bool Run() override;

    const std::vector<std::shared_ptr<VerObject>>& Objects() const { return m_objects; }
    // Hands the object list of the last run to the caller.
    std::vector<std::shared_ptr<VerObject>> TakeObjects() { return std::move(m_objects); }
    // The runs of each column of the last run, indexed by column (those left
    // of the rectangle stay empty).
    const std::vector<std::vector<VerRun>>& Columns() const { return m_columns; }

private:
    void ScanColumns();
    void Label();

    std::vector<std::vector<VerRun>> m_columns;
    std::vector<std::shared_ptr<VerObject>> m_objects;
    Rect m_rect;
};

} // namespace ov::tarvix
