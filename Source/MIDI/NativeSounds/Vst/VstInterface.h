#pragma once

// The VST 2 binary interface as this program uses it: the effect record a
// plug-in's entry function returns, the function shapes passed both ways,
// the MIDI event and event list handed to an effect, the time record the
// host answers with, and the opcodes. Only the fields the host reads are
// named; the bytes between them belong to the plug-in and are never
// touched. Layouts are those of 64-bit builds, checked below. The test
// plug-in is built from this header too.

#include <cstddef>
#include <cstdint>

namespace ov::vst {

struct Effect;

// Host callback and effect dispatcher: (effect, opcode, index, value, ptr,
// opt) → pointer-sized answer.
using DispatcherProc = std::intptr_t (*)(Effect* effect, std::int32_t opcode, std::int32_t index,
                                         std::intptr_t value, void* ptr, float opt);
using HostCallback = DispatcherProc;
using ProcessProc = void (*)(Effect* effect, float** inputs, float** outputs, std::int32_t frames);
// The library's entry ("VSTPluginMain", else "main").
using EntryProc = Effect* (*)(HostCallback host);

// 'VstP' as a big-endian four-character code.
constexpr std::int32_t kEffectMagic = 0x56737450;

constexpr std::int32_t kFlagHasEditor = 1 << 0;
constexpr std::int32_t kFlagCanReplacing = 1 << 4;

// The plug-in's category answer (effect opcode kGetCategory).
constexpr std::intptr_t kCategoryEffect = 1;
constexpr std::intptr_t kCategoryInstrument = 2;

struct Effect {
    std::int32_t magic;
    std::uint8_t reserved0[4];
    DispatcherProc dispatcher;
    ProcessProc process; // adds into the outputs
    std::uint8_t reserved1[24];
    std::int32_t numInputs;
    std::int32_t numOutputs;
    std::int32_t flags;
    std::uint8_t reserved2[60];
    ProcessProc processReplacing; // overwrites the outputs
    std::uint8_t reserved3[72];
};

static_assert(offsetof(Effect, magic) == 0);
static_assert(offsetof(Effect, dispatcher) == 8);
static_assert(offsetof(Effect, process) == 16);
static_assert(offsetof(Effect, numInputs) == 48);
static_assert(offsetof(Effect, numOutputs) == 52);
static_assert(offsetof(Effect, flags) == 56);
static_assert(offsetof(Effect, processReplacing) == 120);

constexpr std::int32_t kEventTypeMidi = 1;
constexpr std::int32_t kMidiEventRealtime = 1;

struct MidiEvent {
    std::int32_t type;      // kEventTypeMidi
    std::int32_t byteSize;  // sizeof(MidiEvent)
    std::int32_t deltaFrames;
    std::int32_t flags;
    std::int32_t noteLength;
    std::int32_t noteOffset;
    std::uint8_t midiData[4];
    std::int8_t detune;
    std::uint8_t noteOffVelocity;
    std::uint8_t reserved1;
    std::uint8_t reserved2;
};

static_assert(sizeof(MidiEvent) == 32);
static_assert(offsetof(MidiEvent, deltaFrames) == 8);
static_assert(offsetof(MidiEvent, midiData) == 24);

// numEvents pointers follow in the same allocation; the array is declared
// with two elements as the interface does, so a list is allocated with room
// for max(numEvents, 2).
struct Events {
    std::int32_t numEvents;
    std::uint8_t alignment[4];
    std::intptr_t reserved;
    MidiEvent* events[2];
};

static_assert(offsetof(Events, reserved) == 8);
static_assert(offsetof(Events, events) == 16);

struct TimeInfo {
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    std::int32_t timeSigNumerator;
    std::int32_t timeSigDenominator;
    std::int32_t smpteOffset;
    std::int32_t smpteFrameRate;
    std::int32_t samplesToNextClock;
    std::int32_t flags;
};

static_assert(sizeof(TimeInfo) == 88);
static_assert(offsetof(TimeInfo, timeSigNumerator) == 64);

// The editor rectangle an effect hands out.
struct EditorRect {
    std::int16_t top;
    std::int16_t left;
    std::int16_t bottom;
    std::int16_t right;
};

// Requests a plug-in sends to the host.
enum HostOpcode : std::int32_t {
    kHostAutomate = 0,
    kHostVersion = 1,
    kHostCurrentId = 2,
    kHostIdle = 3,
    kHostPinConnected = 4,
    kHostGetTime = 7,
    kHostProcessEvents = 8,
    kHostSizeWindow = 15,
    kHostGetSampleRate = 16,
    kHostGetBlockSize = 17,
    kHostGetVendorString = 32,
    kHostGetProductString = 33,
    kHostGetVendorVersion = 34,
    kHostCanDo = 37,
    kHostGetLanguage = 38,
    kHostLastOpcode = 49,
};

// Requests the host sends to an effect.
enum EffectOpcode : std::int32_t {
    kEffOpen = 0,
    kEffClose = 1,
    kEffGetParamName = 8,
    kEffSetSampleRate = 10,
    kEffSetBlockSize = 11,
    kEffMainsChanged = 12,
    kEffEditGetRect = 13,
    kEffEditOpen = 14,
    kEffEditClose = 15,
    kEffEditIdle = 19,
    kEffProcessEvents = 25,
    kEffGetCategory = 35,
    kEffSetBypass = 44,
    kEffGetEffectName = 45,
    kEffCanDo = 51,
};

// The host's version, its answer to kHostVersion.
constexpr std::intptr_t kHostVersionNumber = 2400;

} // namespace ov::vst

namespace ov {

// The answer a plug-in that is only examined gets: the version, 0 to
// everything else.
std::intptr_t VstProbeCallback(vst::Effect* effect, std::int32_t opcode, std::int32_t index, std::intptr_t value,
                               void* ptr, float opt);

} // namespace ov
