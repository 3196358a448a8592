#include "MIDI/Timer/Timer16Engine.h"

#include "Mac/MacMFC/NotImplemented.h"

#include <new>

namespace ov {

namespace {

TEvent16* Next(const TCircularBuffer16& buffer, TEvent16* slot)
{
    ++slot;
    return slot == buffer.end ? buffer.base : slot;
}

TEvent16* Previous(const TCircularBuffer16& buffer, TEvent16* slot)
{
    return slot == buffer.base ? buffer.end - 1 : slot - 1;
}

// The slot GetEvent16 reads next in the current direction; null when the
// read would reach the slot that head or tail write next. The counts allow
// that: the first entry after a clear counts on both sides, and reading
// back starts before the entry under the cursor, so a backward read after
// forward ones would otherwise run past the oldest entry kept into slots
// that are stale or were never written.
TEvent16* NextReadSlot(const TCircularBuffer16& buffer)
{
    TEvent16* slot = nullptr;
    if (buffer.direction > 0)
        slot = Next(buffer, buffer.cursor != nullptr ? buffer.cursor : buffer.tail);
    else
        slot = Previous(buffer, buffer.cursor != nullptr ? buffer.cursor : buffer.head);
    return slot == (buffer.direction > 0 ? buffer.head : buffer.tail) ? nullptr : slot;
}

void InitialiseHeader(TCircularBuffer16& buffer, DWORD count)
{
    buffer.status = 0;
    buffer.capacity = count;
    buffer.count = 0;
    buffer.end = buffer.base + count;
    buffer.head = buffer.base;
    buffer.tail = buffer.base;
    buffer.cursor = nullptr;
    buffer.fullThreshold = count >> 2;
    buffer.historyLimit = count / 3;
    buffer.behind = 0;
    buffer.ahead = 0;
    buffer.direction = 1;
    buffer.bufferEmptyPending = 0;
    buffer.periodPending = 0;
    buffer.takenEventPending = 0;
    buffer.inputEventPending = 0;
    buffer.takenEventCounter = 0;
}

} // namespace

DWORD Timer16Readable(const TCircularBuffer16& buffer)
{
    return buffer.direction > 0 ? buffer.ahead : buffer.behind;
}

bool Timer16PeekEvent(const TCircularBuffer16& buffer, TEvent16* out)
{
    TEvent16* slot = Timer16Readable(buffer) != 0 ? NextReadSlot(buffer) : nullptr;
    if (slot == nullptr)
        return false;
    if (out != nullptr)
        *out = *slot;
    return true;
}

void Timer16CountTakenEvent(TCircularBuffer16& buffer)
{
    if (++buffer.takenEventCounter >= 30)
        buffer.takenEventPending = 1;
}

HCIRCBUF16 AllocCircularBuffer16(DWORD count)
{
    Timer16Guard guard;
    HGLOBAL headerMemory = GlobalAlloc(GMEM_SHARE, sizeof(TCircularBuffer16));
    if (headerMemory == nullptr)
        return 0;
    NotImplementedWarn("GlobalPageLock", __FILE__, __LINE__);
    // Sized in 64 bits, so no count wraps the block's size.
    HGLOBAL entryMemory = GlobalAlloc(GMEM_SHARE, std::uint64_t{count} * sizeof(TEvent16));
    if (entryMemory == nullptr) {
        GlobalFree(headerMemory);
        return 0;
    }
    NotImplementedWarn("GlobalPageLock", __FILE__, __LINE__);
    auto* buffer = new (GlobalLock(headerMemory)) TCircularBuffer16;
    buffer->headerMemory = headerMemory;
    buffer->entryMemory = entryMemory;
    buffer->base = static_cast<TEvent16*>(GlobalLock(entryMemory));
    InitialiseHeader(*buffer, count);
    return reinterpret_cast<std::uintptr_t>(buffer);
}

void FreeCircularBuffer16(HCIRCBUF16 handle)
{
    Timer16Guard guard;
    TCircularBuffer16* buffer = BufferOf(handle);
    if (buffer == nullptr)
        return;
    Timer16Engine& engine = Timer16State();
    if (engine.playBuffer == handle)
        engine.playBuffer = 0;
    // Input may still arrive for a recording whose buffer is freed.
    if (engine.recordBuffer == handle)
        engine.recordBuffer = 0;
    HGLOBAL headerMemory = buffer->headerMemory;
    NotImplementedWarn(__FILE__, __LINE__); // unlocking the pages of the entries
    GlobalFree(buffer->entryMemory);
    NotImplementedWarn(__FILE__, __LINE__); // unlocking the pages of the header
    GlobalFree(headerMemory);
}

void ClearCircularBuffer16(HCIRCBUF16 handle)
{
    Timer16Guard guard;
    TCircularBuffer16& buffer = *BufferOf(handle);
    buffer.status = 0;
    buffer.count = 0;
    buffer.head = buffer.base;
    buffer.tail = buffer.base;
    buffer.cursor = nullptr;
    buffer.behind = 0;
    buffer.ahead = 0;
}

void PutEvent16(HCIRCBUF16 handle, const TEvent16* entry)
{
    Timer16Guard guard;
    TCircularBuffer16& buffer = *BufferOf(handle);
    buffer.status = 0;
    if (buffer.count >= static_cast<LONG>(buffer.capacity)) {
        buffer.status = 1;
        return;
    }
    // The first entry after a clear goes once into the slot where head and
    // tail meet and counts on both sides: it is read first either way.
    const bool first = buffer.head == buffer.tail;
    if (!first && buffer.direction == 0) {
        // A stopped buffer that holds entries has no side to append to.
        buffer.status = 1;
        return;
    }
    if (first || buffer.direction > 0) {
        if (buffer.ahead >= buffer.fullThreshold) {
            buffer.status = 1;
            return;
        }
        *buffer.head = *entry;
        buffer.head = Next(buffer, buffer.head);
        ++buffer.count;
        ++buffer.ahead;
    }
    if (first || buffer.direction < 0) {
        if (buffer.behind >= buffer.fullThreshold) {
            buffer.status = 1;
            return;
        }
        *buffer.tail = *entry;
        buffer.tail = Previous(buffer, buffer.tail);
        ++buffer.count;
        ++buffer.behind;
    }
}

WORD GetEvent16(HCIRCBUF16 handle, TEvent16* out)
{
    Timer16Guard guard;
    TCircularBuffer16* buffer = BufferOf(handle);
    if (buffer == nullptr || Timer16Readable(*buffer) == 0)
        return 0;
    TEvent16* slot = NextReadSlot(*buffer);
    if (slot == nullptr) {
        // Nothing is left on this side after all.
        DWORD& side = buffer->direction > 0 ? buffer->ahead : buffer->behind;
        buffer->count -= static_cast<LONG>(side);
        side = 0;
        return 0;
    }
    *out = *slot;
    buffer->cursor = slot;
    // Reading moves an entry to the other side; past the history limit the
    // oldest entries of that side are dropped.
    if (buffer->direction > 0) {
        ++buffer->behind;
        --buffer->ahead;
        for (; buffer->behind > buffer->historyLimit; --buffer->behind) {
            buffer->tail = Next(*buffer, buffer->tail);
            --buffer->count;
        }
    } else {
        ++buffer->ahead;
        --buffer->behind;
        for (; buffer->ahead > buffer->historyLimit; --buffer->ahead) {
            buffer->head = Previous(*buffer, buffer->head);
            --buffer->count;
        }
    }
    return 1;
}

DWORD GetNextTime16(HCIRCBUF16 handle, TEvent16* out)
{
    Timer16Guard guard;
    TEvent16 entry;
    if (!Timer16PeekEvent(*BufferOf(handle), &entry))
        return 0xFFFFFFFF;
    if (out != nullptr)
        *out = entry;
    return static_cast<DWORD>(Timer16TicksToMs(entry.time));
}

TEvent16* GetLastPutEvent16(HCIRCBUF16 handle, TEvent16* out)
{
    Timer16Guard guard;
    const TCircularBuffer16& buffer = *BufferOf(handle);
    if (Timer16Readable(buffer) == 0)
        return nullptr;
    *out = buffer.direction > 0 ? *Previous(buffer, buffer.head) : *Next(buffer, buffer.tail);
    return out;
}

DWORD GetLastPutTime16(HCIRCBUF16 handle)
{
    Timer16Guard guard;
    const TCircularBuffer16& buffer = *BufferOf(handle);
    TEvent16 entry;
    if (GetLastPutEvent16(handle, &entry) == nullptr)
        return buffer.direction > 0 ? 0 : 0x7FFFFFFF;
    return static_cast<DWORD>(entry.time);
}

int IsBufEmpty16(HCIRCBUF16 handle)
{
    Timer16Guard guard;
    return Timer16Readable(*BufferOf(handle)) == 0 ? 1 : 0;
}

int IsBufFull16(HCIRCBUF16 handle)
{
    Timer16Guard guard;
    const TCircularBuffer16& buffer = *BufferOf(handle);
    return Timer16Readable(buffer) >= buffer.fullThreshold ? 1 : 0;
}

LONG CBufGetDir16(HCIRCBUF16 handle)
{
    Timer16Guard guard;
    return BufferOf(handle)->direction;
}

void CBufSetDir16(HCIRCBUF16 handle, LONG direction)
{
    Timer16Guard guard;
    BufferOf(handle)->direction = direction;
}

void ChangeDir16(HCIRCBUF16 handle)
{
    Timer16Guard guard;
    TEvent16 dropped;
    GetEvent16(handle, &dropped);
    TCircularBuffer16& buffer = *BufferOf(handle);
    buffer.direction = -buffer.direction;
}

int IsPending_WM_BUFFEREMPTY16(HCIRCBUF16 handle)
{
    Timer16Guard guard;
    return static_cast<int>(BufferOf(handle)->bufferEmptyPending);
}

int IsPending_WM_PERIOD16(HCIRCBUF16 handle)
{
    Timer16Guard guard;
    return static_cast<int>(BufferOf(handle)->periodPending);
}

int IsPending_WM_TAKENEVENT16(HCIRCBUF16 handle)
{
    Timer16Guard guard;
    return static_cast<int>(BufferOf(handle)->takenEventPending);
}

int IsPending_WM_INPUTEVENT16(HCIRCBUF16 handle)
{
    Timer16Guard guard;
    return static_cast<int>(BufferOf(handle)->inputEventPending);
}

void SetPending_WM_BUFFEREMPTY16(HCIRCBUF16 handle, int value)
{
    Timer16Guard guard;
    BufferOf(handle)->bufferEmptyPending = static_cast<DWORD>(value);
}

void SetPending_WM_PERIOD16(HCIRCBUF16 handle, int value)
{
    Timer16Guard guard;
    BufferOf(handle)->periodPending = static_cast<DWORD>(value);
}

void SetPending_WM_INPUTEVENT16(HCIRCBUF16 handle, int value)
{
    Timer16Guard guard;
    BufferOf(handle)->inputEventPending = static_cast<DWORD>(value);
}

void SetPending_WM_TAKENEVENT16(HCIRCBUF16 handle, int flag)
{
    Timer16Guard guard;
    TCircularBuffer16& buffer = *BufferOf(handle);
    if (flag != 0) {
        Timer16CountTakenEvent(buffer);
    } else if (--buffer.takenEventCounter <= 20) {
        buffer.takenEventPending = 0;
    }
}

} // namespace ov
