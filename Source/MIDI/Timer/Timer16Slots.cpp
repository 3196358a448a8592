/*
 * Opens and closes the MIDI output slots, keeps a table of sounding notes per slot and channel,
 * and sends short messages to the devices. The state is the one Timer16State() object; the enable,
 * disable and all-notes-off calls take Timer16Guard, while the helpers here take no lock
 * themselves. A buffered message runs through Timer16SendChannelMessage, which transposes it,
 * scales its velocity, records it in the note table and filters it before Timer16SendToSlot passes
 * it on. Timer16NotesOff later reads that table to end what still sounds.
 */
#include "MIDI/Timer/Timer16Engine.h"

#include <algorithm>

namespace ov {

namespace {

constexpr DWORD kController = 0xB0;
constexpr DWORD kProgramChange = 0xC0;
constexpr DWORD kNoteOff = 0x80;
constexpr DWORD kNoteOn = 0x90;

// The range test comes first, so a slot number taken from a setting such as metronomeDevice cannot
// index outside the outputs.
bool IsOpen(int slot)
{
    return slot >= 0 && slot < kOutputSlots16 && Timer16State().outputs[slot] != nullptr;
}

// Opens the slot's device (the Mapper for slot 0) and takes over its
// volume; false when it does not open.
bool OpenSlot(int slot)
{
    Timer16Engine& engine = Timer16State();
    HMIDIOUT16 handle = nullptr;
    // Slot 0 becomes device -1, the Mapper; slot 3 becomes device 2.
    if (MidiOutOpen16(&handle, static_cast<UINT>(slot - 1), 0, 0, 0) != MMSYSERR_NOERROR)
        return false;
    engine.outputs[slot] = handle;
    TSlotVolume16& volume = engine.volumes[slot];
    // A percentage of 0 or more means velocities are scaled in place of a device volume, so the
    // device is not asked. Otherwise its present volume is saved for Timer16CloseSlot, and -2
    // records that the device accepted the wanted one.
    if (volume.velocityPercent < 0) {
        DWORD current = 0;
        if (MidiOutGetVolume16(handle, &current) == MMSYSERR_NOERROR)
            volume.savedVolume = current;
        if (Timer16ApplyVolume(slot))
            volume.velocityPercent = -2;
    }
    return true;
}

// Four 32-bit words cover keys 0-127, and the caller must keep the key in that range. Key 60 is
// bit 28 of word 1.
void SetBit(std::uint32_t (&bits)[4], int key, bool on)
{
    const std::uint32_t mask = 1u << (key & 31);
    if (on)
        bits[key >> 5] |= mask;
    else
        bits[key >> 5] &= ~mask;
}

bool TestBit(const std::uint32_t (&bits)[4], int key)
{
    return (bits[key >> 5] >> (key & 31)) & 1u;
}

// Whether the filter byte keeps the message from the device.
bool Filtered(BYTE filter, DWORD status, DWORD data1)
{
    // Bit 7 blocks the whole channel, bit 0 its program changes, bits 1 and 2 its volume (7) and
    // pan (10) controllers.
    if (filter & 0x80)
        return true;
    if (status == kProgramChange)
        return (filter & 0x01) != 0;
    if (status == kController)
        return (data1 == 7 && (filter & 0x02)) || (data1 == 10 && (filter & 0x04));
    return false;
}

} // namespace

// Strips the top byte, which holds the slot number in a buffered entry and is not part of a MIDI
// short message. A closed slot drops the message.
void Timer16SendToSlot(int slot, DWORD message)
{
    if (IsOpen(slot))
        MidiOutShortMsg16(Timer16State().outputs[slot], message & 0xFFFFFF);
}

// Needs an open slot. If the device refuses, the wanted volume turns into a velocity percentage
// that Timer16SendChannelMessage applies to each note.
bool Timer16ApplyVolume(int slot)
{
    TSlotVolume16& volume = Timer16State().volumes[slot];
    const DWORD wanted = volume.left | (static_cast<DWORD>(volume.right) << 16);
    if (MidiOutSetVolume16(Timer16State().outputs[slot], wanted) == MMSYSERR_NOERROR)
        return true;
    // None at full volume, else the louder side in percent of full.
    const DWORD loudest = std::max(volume.left, volume.right);
    // Left 0x8000 and right 0x4000 give 32768 * 100 / 65535 = 50.
    volume.velocityPercent = loudest == 0xFFFF ? -1 : static_cast<LONG>(loudest * 100 / 65535);
    return false;
}

// The clicks are kept as finished messages, so this has to run again after a change of metronome
// channel, key or velocity.
void Timer16RebuildClicks()
{
    Timer16Engine& engine = Timer16State();
    const DWORD channel = engine.metronomeChannel & 0x0F;
    engine.accentOn = kNoteOn | channel | (DWORD{engine.accentKey} << 8) | (DWORD{engine.accentVelocity} << 16);
    engine.accentOff = kNoteOff | channel | (DWORD{engine.accentKey} << 8);
    engine.beatOn = kNoteOn | channel | (DWORD{engine.beatKey} << 8) | (DWORD{engine.beatVelocity} << 16);
    engine.beatOff = kNoteOff | channel | (DWORD{engine.beatKey} << 8);
}

// Call this before the metronome's device, channel or keys change: the stored note-off must still
// match the note that was started.
void Timer16SilenceClick()
{
    Timer16Engine& engine = Timer16State();
    const int slot = static_cast<int>(engine.metronomeDevice);
    if (engine.beatSounding)
        Timer16SendToSlot(slot, engine.beatOff);
    else if (engine.accentSounding)
        Timer16SendToSlot(slot, engine.accentOff);
    engine.accentSounding = false;
    engine.beatSounding = false;
}

// Ends the notes on all 16 channels of a slot, bypassing the channel filters.
void Timer16NotesOff(int slot)
{
    Timer16Engine& engine = Timer16State();
    for (DWORD channel = 0; channel < 16; ++channel) {
        const int index = slot * 16 + static_cast<int>(channel);
        // Releases the sustain pedal first, as a held pedal would keep notes ringing after their
        // note-offs.
        Timer16SendToSlot(slot, kController | channel | (64 << 8));
        // The count spares the scan of 128 keys on a channel with no recorded notes; bits and
        // count are cleared together to stay in step.
        if (engine.noteCount[index] != 0) {
            for (int key = 0; key < 128; ++key) {
                if (TestBit(engine.noteBits[index], key))
                    Timer16SendToSlot(slot, kNoteOff | channel | (static_cast<DWORD>(key) << 8));
            }
            std::fill(std::begin(engine.noteBits[index]), std::end(engine.noteBits[index]), 0u);
            engine.noteCount[index] = 0;
        }
        // All sound off (120) and all notes off (123) also reach notes that the table does not
        // know.
        Timer16SendToSlot(slot, kController | channel | (120 << 8));
        Timer16SendToSlot(slot, kController | channel | (123 << 8));
    }
}

void Timer16CloseSlot(int slot, bool restore)
{
    if (!IsOpen(slot))
        return;
    Timer16Engine& engine = Timer16State();
    // The click and the notes have to end while the handle is still in outputs, because
    // Timer16SendToSlot ignores a closed slot.
    if (static_cast<DWORD>(slot) == engine.metronomeDevice)
        Timer16SilenceClick();
    Timer16NotesOff(slot);
    HMIDIOUT16 handle = engine.outputs[slot];
    if (restore) {
        // A saved volume of 0 counts as none saved.
        if (engine.volumes[slot].savedVolume != 0)
            MidiOutSetVolume16(handle, engine.volumes[slot].savedVolume);
        MidiOutReset16(handle);
    }
    MidiOutClose16(handle);
    engine.outputs[slot] = nullptr;
}

// Bit n of the mask stands for slot n. Mask 0b101 opens slots 0 and 2, closes slot 1 and leaves
// slotCount at 3.
void EnableSound16(DWORD mask)
{
    Timer16Guard guard;
    Timer16Engine& engine = Timer16State();
    engine.enabledMask = mask;
    int first = -1;
    int walked = 0;
    for (DWORD bits = mask; bits != 0 && walked < kOutputSlots16; bits >>= 1, ++walked) {
        const int slot = walked;
        if (bits & 1u) {
            if (engine.outputs[slot] == nullptr && !OpenSlot(slot))
                continue;
            if (first < 0)
                first = slot;
        } else {
            Timer16CloseSlot(slot, true);
        }
    }
    engine.slotCount = walked;
    // Clicks and echo need an open slot: the first of the mask stands in.
    if (first >= 0) {
        if (!IsOpen(static_cast<int>(engine.metronomeDevice)))
            engine.metronomeDevice = static_cast<DWORD>(first);
        if (engine.echoDevice != kNoEchoDevice16 && !IsOpen(static_cast<int>(engine.echoDevice)))
            engine.echoDevice = static_cast<DWORD>(first);
    }
    Timer16RebuildClicks();
    engine.accentSounding = false;
    engine.beatSounding = false;
    engine.soundEnabled = true;
}

void DisableSound16()
{
    Timer16Guard guard;
    Timer16Engine& engine = Timer16State();
    if (engine.soundEnabled) {
        // Goes through every slot, not just slotCount, so slots beyond the last mask are closed
        // too.
        for (int slot = 0; slot < kOutputSlots16; ++slot)
            Timer16CloseSlot(slot, true);
    }
    engine.soundEnabled = false;
    engine.enabledMask = 0;
}

void AllNotesOff16()
{
    Timer16Guard guard;
    Timer16Engine& engine = Timer16State();
    if (!engine.soundEnabled)
        return;
    for (int slot = 0; slot < engine.slotCount; ++slot) {
        if (IsOpen(slot))
            Timer16NotesOff(slot);
    }
}

// Takes the status in the low byte, the two data bytes above it and the slot in bits 24-30.
void Timer16SendChannelMessage(DWORD message)
{
    Timer16Engine& engine = Timer16State();
    const int slot = static_cast<int>((message >> 24) & 0x7F);
    // A buffered entry names a slot 0-31; others have no tables.
    if (slot >= kOutputSlots16)
        return;
    const DWORD statusByte = message & 0xFF;
    // A producer's bookkeeping entries (a play start, a system marker)
    // carry no status byte: nothing goes to the device.
    if (statusByte < 0x80)
        return;
    const DWORD status = statusByte & 0xF0;
    const int index = slot * 16 + static_cast<int>(statusByte & 0x0F);
    if (status == kNoteOff || status == kNoteOn) {
        int key = static_cast<int>((message >> 8) & 0xFF);
        if (key == 0)
            return;
        // Channel and global shifts add up: key 60 with 12 and -24 is sent as 48. The table below
        // records the shifted key, which is the one the device hears.
        key += engine.transposition[index] + engine.globalTransposition;
        // A key moved off the keyboard is dropped, its note-on and its
        // note-off alike, so nothing is left sounding.
        if (key < 0 || key > 127)
            return;
        message = (message & 0xFFFF00FF) | (static_cast<DWORD>(key) << 8);
        // Negative values leave the velocity alone. At 50 percent, velocity 100 becomes 50; the
        // cap of 127 keeps the result a valid data byte.
        const LONG percent = engine.volumes[slot].velocityPercent;
        if (percent >= 0) {
            const DWORD velocity = std::min<DWORD>(((message >> 16) & 0xFF) * static_cast<DWORD>(percent) / 100, 127);
            message = (message & 0xFF00FFFF) | (velocity << 16);
        }
        // A repeated note-on or a stray note-off changes nothing, so noteCount stays equal to the
        // number of set bits.
        const bool sounding = TestBit(engine.noteBits[index], key);
        if (status == kNoteOn && !sounding) {
            SetBit(engine.noteBits[index], key, true);
            ++engine.noteCount[index];
        } else if (status == kNoteOff && sounding) {
            SetBit(engine.noteBits[index], key, false);
            --engine.noteCount[index];
        }
    }
    if (!Filtered(engine.filter[index], status, (message >> 8) & 0xFF))
        Timer16SendToSlot(slot, message);
}

} // namespace ov
