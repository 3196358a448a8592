#pragma once

// The character classifier's trained model block as the program carries it:
// the bytes of models/SVMModels.bin (written by tools/ocr-trainer), compiled
// in uncompressed, 8-aligned, and read in place by CSVMModelData.

#include <cstddef>

namespace ov {

const unsigned char* SvmModelBlock();
std::size_t SvmModelBlockSize();

} // namespace ov
