/*
 * Routes a message by its top byte: below 128 it goes out to the slots at once, and from 129 up it
 * is an engine code that changes tables, sound state or buffered entries here, or is passed to the
 * timing and input handlers. MidiMessage16 takes the engine lock once, and the helpers rely on it
 * when they touch the shared state.
 */
#include "MIDI/Timer/Timer16Engine.h"

#include <algorithm>
#include <cstring>

namespace ov {

namespace {

DWORD DeviceOf(DWORD message)
{
    return (message >> 16) & 0x7F;
}

DWORD IndexOf(DWORD message)
{
    // Slot x 16 + channel from bits 12-23: 0x81023005 gives 0x023, slot 2 and channel 3. It can
    // reach 0xFFF, so callers check it before indexing a table.
    return (message >> 12) & 0xFFF;
}

void DirectSend(DWORD message, DWORD argument)
{
    Timer16Engine& engine = Timer16State();
    const DWORD slot = message >> 24;
    // A zero argument keeps the enabled slots, and the target slot is added either way: mask 1 and
    // slot 2 give 5, which differs from 1 and so enables sound again.
    DWORD mask = argument != 0 ? argument : engine.enabledMask;
    if (slot < kOutputSlots16)
        mask |= 1u << slot;
    if (!engine.soundEnabled || mask != engine.enabledMask)
        EnableSound16(mask);
    if (slot < kOutputSlots16) {
        Timer16SendToSlot(static_cast<int>(slot), message);
        return;
    }
    // A top byte past the last slot, up to 127, addresses every open slot.
    for (int open = 0; open < kOutputSlots16; ++open)
        Timer16SendToSlot(open, message);
}

// Codes 131 and 132: one side of a device's volume. A device that refuses
// it gets its velocities scaled instead.
void SetSideVolume(DWORD message, bool right)
{
    const DWORD slot = DeviceOf(message);
    if (slot >= kOutputSlots16)
        return;
    Timer16Engine& engine = Timer16State();
    TSlotVolume16& volume = engine.volumes[slot];
    (right ? volume.right : volume.left) = static_cast<WORD>(message & 0xFFFF);
    // Cleared before the device is asked: Timer16ApplyVolume sets a percentage when the device
    // refuses, and the other order would wipe it.
    volume.velocityPercent = -1;
    if (engine.outputs[slot] != nullptr)
        Timer16ApplyVolume(static_cast<int>(slot));
}

// Code 156: the buffered channel messages of one slot and channel move to
// another. Engine codes in the buffer are not channel messages and stay.
void MoveBufferedChannel(DWORD message)
{
    TCircularBuffer16* buffer = BufferOf(Timer16State().playBuffer);
    if (buffer == nullptr || buffer->base == nullptr)
        return;
    const DWORD oldIndex = (message >> 12) & 0xFFF;
    const DWORD newIndex = message & 0xFFF;
    // Seven slot bits in the top byte and the channel in the low nibble. Message 0x9C012025 moves
    // slot 1 channel 2 to slot 2 channel 5, so a buffered 0x01403C92 becomes 0x02403C95.
    const DWORD matchBits = 0x7F00000F;
    const DWORD oldBits = ((oldIndex >> 4) << 24 | (oldIndex & 0x0F)) & matchBits;
    const DWORD newBits = ((newIndex >> 4) << 24 | (newIndex & 0x0F)) & matchBits;
    auto move = [&](DWORD& value) { value = (value & ~matchBits) | newBits; };
    const bool forward = buffer->direction > 0;
    TEvent16* slot = forward ? buffer->head : buffer->tail;
    for (LONG visited = 0; visited < buffer->count; ++visited) {
        if ((slot->message & 0x80000000) == 0 && (slot->message & matchBits) == oldBits) {
            move(slot->message);
            // Tested apart, as the backward message can be an engine code where the forward one is
            // not.
            if ((slot->backwardMessage & 0x80000000) == 0)
                move(slot->backwardMessage);
        }
        if (forward)
            slot = slot == buffer->base ? buffer->end - 1 : slot - 1;
        else
            slot = slot + 1 == buffer->end ? buffer->base : slot + 1;
    }
}

void DeviceCode(DWORD code, DWORD message, DWORD argument)
{
    Timer16Engine& engine = Timer16State();
    switch (code) {
    case 129:
        if (IndexOf(message) < kDeviceChannels16)
            engine.filter[IndexOf(message)] = static_cast<BYTE>(message & 0xFF);
        break;
    case 130:
        if (IndexOf(message) == kAllDeviceChannels16) {
            // Notes end before the shift changes, because a later note-off would be transposed by
            // another amount than its note-on.
            AllNotesOff16();
            engine.globalTransposition = static_cast<signed char>(message & 0xFF);
        } else if (IndexOf(message) < kDeviceChannels16) {
            engine.transposition[IndexOf(message)] = static_cast<signed char>(message & 0xFF);
        }
        break;
    case 131:
    case 132:
        SetSideVolume(message, code == 132);
        break;
    case 133:
        if (DeviceOf(message) < kOutputSlots16)
            engine.volumes[DeviceOf(message)].velocityPercent = static_cast<std::int16_t>(message & 0xFFFF);
        break;
    case 134:
        // Must come first: clearing the tables forgets which keys sound.
        AllNotesOff16();
        Timer16ClearTables();
        break;
    case 152:
        std::memset(engine.filter, 0, sizeof engine.filter);
        engine.tempoLock = false;
        break;
    case 153:
        // Both orders run a full off and on cycle, and the last call matches the state found.
        if (engine.soundEnabled) {
            DisableSound16();
            EnableSound16(argument);
        } else {
            EnableSound16(argument);
            DisableSound16();
        }
        break;
    case 154:
        EnableSound16(argument);
        break;
    case 155:
        DisableSound16();
        break;
    case 156:
        MoveBufferedChannel(message);
        break;
    default:
        break;
    }
}

} // namespace

// Sends nothing, so notes still sounding must be silenced before the call.
void Timer16ClearTables()
{
    Timer16Engine& engine = Timer16State();
    std::memset(engine.noteBits, 0, sizeof engine.noteBits);
    std::memset(engine.noteCount, 0, sizeof engine.noteCount);
    std::memset(engine.filter, 0, sizeof engine.filter);
    std::memset(engine.transposition, 0, sizeof engine.transposition);
    // Filled rather than zeroed, since full volume is 0xFFFF and no velocity scaling is -1.
    std::fill(std::begin(engine.volumes), std::end(engine.volumes), TSlotVolume16{});
    engine.globalTransposition = 0;
    engine.tempoLock = false;
}

void MidiMessage16(DWORD message, DWORD argument)
{
    Timer16Guard guard;
    const DWORD code = message >> 24;
    if (code < 128) {
        DirectSend(message, argument);
        return;
    }
    if ((code >= 129 && code <= 134) || (code >= 152 && code <= 156)) {
        DeviceCode(code, message, argument);
    } else if ((code >= 135 && code <= 147) || code == 150 || code == 157) {
        Timer16TimingCode(message, argument);
    } else if (code == 151 || code == 158) {
        Timer16InputCode(message);
    }
}

} // namespace ov
