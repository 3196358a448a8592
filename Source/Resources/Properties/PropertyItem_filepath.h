#pragma once

// CPropertyItem_filepath: a file path setting. It is saved, loaded, written
// and read exactly like a text setting; only its type code ('p') differs,
// which the Properties dialog uses to offer a browse button.

#include "Resources/Properties/PropertyItem_string.h"

namespace ov {

class CPropertyItem_filepath : public CPropertyItem_string {
public:
    CPropertyItem_filepath() : CPropertyItem_string(kPropertyTypeFilePath) {}
};

} // namespace ov
