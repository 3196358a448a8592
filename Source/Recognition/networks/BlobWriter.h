#pragma once

// Writing a network's values in blob order (the trainer exports with it);
// header values are written as floats.

#include <utility>
#include <vector>

namespace ov::tarvix {

class BlobWriter {
public:
    void Write(float value) { m_values.push_back(value); }
    void Write(int value) { m_values.push_back(static_cast<float>(value)); }

    const std::vector<float>& Values() const { return m_values; }
    std::vector<float> Take() { return std::move(m_values); }

private:
    std::vector<float> m_values;
};

} // namespace ov::tarvix
