#pragma once

// Writes the character classifier's model block in the layout the program's
// model data reads (Recognition/ocr/SVMModelData.h): each node's model as
// one support vector (its weight vector) with coefficient 1, counts 1 and 0.

#include "ocr-trainer/LinearSvm.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ov::ocrtrainer {

struct TModelBlockContents {
    std::map<std::string, TLinearModel> nodes; // by class name, "CSVM66"
    std::vector<std::int32_t> ranges; // 132 x 183
    std::vector<double> italicScales; // 182
    std::vector<double> italicWeights; // 182
    double italicBias = 0.0;
};

QByteArray WriteModelBlock(const TModelBlockContents& contents);

} // namespace ov::ocrtrainer
