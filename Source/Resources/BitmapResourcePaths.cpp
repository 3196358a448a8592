#include "Resources/BitmapResourcePaths.h"

namespace ov {

namespace {

// Fills the table while the library's static data is set up, so that every
// window, style and cursor finds its pictures from the first moment on.
struct BitmapResourcePathsInitialiser {
    BitmapResourcePathsInitialiser() { InitBitmapResourcePaths(); }
};

const BitmapResourcePathsInitialiser s_bitmapResourcePathsInitialiser;

} // namespace

} // namespace ov
