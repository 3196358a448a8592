#pragma once

// Filling the program-wide table of bitmap and cursor resource paths
// (Mac/MacMFC/GDI/BitmapResources.h). The rows are made by the build from
// the picture table, PictureTable.tsv beside this file, which also lists
// the pictures that the program's resources hold.

namespace ov {

// Inserts every bitmap row, then every cursor row; an id already present
// keeps its path. Runs once from a static initialiser of the library,
// before main; the table lives until the process exits.
void InitBitmapResourcePaths();

} // namespace ov
