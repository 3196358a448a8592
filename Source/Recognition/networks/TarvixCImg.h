#pragma once

// CImg as the network library uses it: the image container only, with no
// display and no outside programs. Sources including this are compiled
// outside the unity batches (see the folder's CMakeLists.txt).

#define cimg_display 0
#define cimg_use_openmp 0
#include <CImg.h>

#include "Recognition/networks/TarvixImage.h"
