#pragma once

// The trained values of the networks, by network name: the program's
// resource ":/tarvix/<name>.bin" (little-endian float32, compiled in from
// Source/Recognition/networks/blobs/), read once and then shared read-only by
// every engine, or a blob set by SetNetworkBlob. Thread-safe.

#include <memory>
#include <string>
#include <vector>

namespace ov::tarvix {

struct NetworkBlob {
    // The values; null when the program has no blob of that name.
    std::shared_ptr<const std::vector<float>> values;
    // Why the resource could not be read as float32 values; empty when it
    // could (or when there is none).
    std::string fault;

    bool Present() const { return values != nullptr || !fault.empty(); }
    const float* Data() const { return values ? values->data() : nullptr; }
    std::size_t Size() const { return values ? values->size() : 0; }
};

NetworkBlob GetNetworkBlob(const std::string& name);

// Replaces the blob of a network for every later load (the trainer's
// evaluation, the tests). Call before any engine exists; engines hold the
// values they loaded from, so replacing never frees what one still reads.
void SetNetworkBlob(const std::string& name, std::vector<float> values);
// Drops a blob set by SetNetworkBlob: later loads read the resource again.
void ResetNetworkBlob(const std::string& name);

} // namespace ov::tarvix
