#pragma once

// CSilentProgress: progress that nobody watches and nobody cancels, for
// tasks that run where no progress dialog stands (headless documents, image
// tasks without a bar, benchmarks and fuzz targets).

#include "Score/Progress.h"

namespace ov {

class CSilentProgress final : public IProgress {
public:
    void PushRange(int) override {}
    double Step(int) override { return 0.0; }
    void PopRange() override {}
    bool IsCancelled() const override { return false; }
};

} // namespace ov
