#pragma once

// IChunkRecordPool: a pool of page-view records (drawing boxes or hit areas)
// that chunks refer to by index. The score owns its pools and outlives the
// chunks that hold indices into them; a chunk gives its indices back through
// this interface when it lets a record go or is destroyed.

namespace ov {

class IChunkRecordPool {
public:
    // The record at index stops referring to its chunk (nothing else changes).
    virtual void ForgetChunk(int index) = 0;
    // Clears the record at index and makes the index free for reuse.
    virtual void ReleaseRecord(int index) = 0;

protected:
    ~IChunkRecordPool() = default;
};

} // namespace ov
