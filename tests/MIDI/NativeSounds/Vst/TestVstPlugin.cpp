// The tests' VST instrument, built from the program's interface header as
// several shared objects (see CMakeLists.txt for the variants). It records
// what the host sends and lets a test call the host back through the
// callback it was given.

#include "MIDI/NativeSounds/Vst/VstInterface.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <unistd.h>
#include <vector>

#ifndef TEST_VST_CATEGORY
#define TEST_VST_CATEGORY 2
#endif
#ifndef TEST_VST_OUTPUTS
#define TEST_VST_OUTPUTS 2
#endif
#ifndef TEST_VST_NAME
#define TEST_VST_NAME "Test Instrument"
#endif

namespace {

using namespace ov::vst;

// One call the host made into the plug-in.
struct TestVstCall {
    std::int32_t opcode;
    std::int32_t index;
    std::intptr_t value;
    float opt;
};

// One MIDI event the host handed over.
struct TestVstEvent {
    std::int32_t deltaFrames;
    std::uint8_t status;
    std::uint8_t data1;
    std::uint8_t data2;
};

struct TestVstState {
    std::mutex mutex;
    Effect effect{};
    HostCallback host = nullptr;
    std::vector<TestVstCall> calls;
    std::intptr_t versionDuringEntry = -1;
    std::intptr_t canDoBypass = 0;
    EditorRect rect{ 0, 0, 0, 0 };
    std::intptr_t editorParent = 0;
    int idleCalls = 0;
    std::intptr_t nestedAnswer = 0;
    std::vector<TestVstEvent> events;
};

TestVstState& State()
{
    static TestVstState state;
    return state;
}

std::intptr_t TestVstDispatcher(Effect* /*effect*/, std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                void* ptr, float opt)
{
    TestVstState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.calls.push_back({ opcode, index, value, opt });
    switch (opcode) {
    case kEffGetEffectName:
        // Longer than the interface's 32 bytes: the host's buffer has room.
        std::strcpy(static_cast<char*>(ptr), TEST_VST_NAME);
        return 1;
    case kEffGetCategory:
        return TEST_VST_CATEGORY;
    case kEffGetParamName: {
        // Parameter 4 asks the host from inside the host's own answer.
        if (index == 4)
            state.nestedAnswer = state.host(&state.effect, kHostGetVendorVersion, 0, 0, nullptr, 0.0F);
        const char* name = index == 2 ? "Bypass" : index == 3 ? "BYPASS" : "Volume";
        std::strcpy(static_cast<char*>(ptr), name);
        return 0;
    }
    case kEffCanDo:
        return ptr != nullptr && std::strcmp(static_cast<const char*>(ptr), "bypass") == 0 ? state.canDoBypass : 0;
    case kEffEditGetRect:
        *static_cast<EditorRect**>(ptr) = &state.rect;
        return 1;
    case kEffEditOpen:
        state.editorParent = reinterpret_cast<std::intptr_t>(ptr);
        return 1;
    case kEffEditIdle:
        ++state.idleCalls;
        return 0;
    case kEffProcessEvents: {
        const auto* list = static_cast<const Events*>(ptr);
        // The list holds numEvents pointers, more than the two declared.
        MidiEvent* const* pointers = list != nullptr ? list->events : nullptr;
        for (std::int32_t event = 0; list != nullptr && event < list->numEvents; ++event) {
            const MidiEvent* midi = pointers[event];
            state.events.push_back({ midi->deltaFrames, midi->midiData[0], midi->midiData[1], midi->midiData[2] });
        }
        return 1;
    }
    default:
        return 0;
    }
}

void TestVstProcess(Effect* /*effect*/, float** /*inputs*/, float** outputs, std::int32_t frames)
{
    for (int channel = 0; channel < TEST_VST_OUTPUTS; ++channel) {
        for (std::int32_t frame = 0; frame < frames; ++frame)
            outputs[channel][frame] += 0.5F;
    }
}

Effect* TestVstEntry(HostCallback host)
{
#ifdef TEST_VST_CRASH
    __builtin_trap();
#endif
#ifdef TEST_VST_HANG
    for (;;)
        ::pause();
#endif
    TestVstState& state = State();
    state.host = host;
    Effect& effect = state.effect;
    effect = Effect{};
#ifdef TEST_VST_WRONG_MAGIC
    effect.magic = 0x50747356;
#else
    effect.magic = kEffectMagic;
#endif
    effect.dispatcher = &TestVstDispatcher;
    effect.process = &TestVstProcess;
    effect.processReplacing = &TestVstProcess;
    effect.numInputs = 0;
    effect.numOutputs = TEST_VST_OUTPUTS;
    effect.flags = kFlagCanReplacing;
#ifdef TEST_VST_EDITOR
    effect.flags |= kFlagHasEditor;
#endif
    // The effect is not registered yet: the host answers for no effect.
    state.versionDuringEntry = host(&effect, kHostVersion, 0, 0, nullptr, 0.0F);
    return &effect;
}

} // namespace

#ifdef TEST_VST_ONLY_MAIN
// An entry named "main" that is no program's main.
extern "C" __attribute__((visibility("default"))) Effect* TestVstMain(HostCallback host) __asm__("main");
extern "C" Effect* TestVstMain(HostCallback host)
{
    return TestVstEntry(host);
}
#else
extern "C" __attribute__((visibility("default"))) Effect* VSTPluginMain(HostCallback host)
{
    return TestVstEntry(host);
}
#endif

// What the tests read and steer.
extern "C" __attribute__((visibility("default"))) std::intptr_t TestVstCallHost(std::int32_t opcode,
                                                                               std::int32_t index,
                                                                               std::intptr_t value, void* ptr,
                                                                               float opt)
{
    return State().host(&State().effect, opcode, index, value, ptr, opt);
}

extern "C" __attribute__((visibility("default"))) std::intptr_t TestVstVersionDuringEntry()
{
    return State().versionDuringEntry;
}

extern "C" __attribute__((visibility("default"))) void TestVstSetCanDoBypass(std::intptr_t answer)
{
    State().canDoBypass = answer;
}

extern "C" __attribute__((visibility("default"))) void TestVstSetEditorRect(std::int16_t width, std::int16_t height)
{
    State().rect = EditorRect{ 0, 0, height, width };
}

// The events received since the last call as (delta frames, status, data
// 1, data 2) quadruples; at most `capacity`, all are forgotten.
extern "C" __attribute__((visibility("default"))) int TestVstTakeEvents(std::int32_t* quads, int capacity)
{
    TestVstState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    int count = 0;
    for (const TestVstEvent& event : state.events) {
        if (count == capacity)
            break;
        quads[4 * count] = event.deltaFrames;
        quads[4 * count + 1] = event.status;
        quads[4 * count + 2] = event.data1;
        quads[4 * count + 3] = event.data2;
        ++count;
    }
    state.events.clear();
    return count;
}

extern "C" __attribute__((visibility("default"))) int TestVstIdleCalls()
{
    return State().idleCalls;
}

extern "C" __attribute__((visibility("default"))) std::intptr_t TestVstNestedAnswer()
{
    return State().nestedAnswer;
}

extern "C" __attribute__((visibility("default"))) std::intptr_t TestVstEditorParent()
{
    return State().editorParent;
}

// The opcodes received since the last call, as (opcode, index, value, opt)
// quadruples; at most `capacity` of them are copied, all are forgotten.
extern "C" __attribute__((visibility("default"))) int TestVstTakeCalls(std::int64_t* quads, int capacity)
{
    TestVstState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    int count = 0;
    for (const TestVstCall& call : state.calls) {
        if (count == capacity)
            break;
        quads[4 * count] = call.opcode;
        quads[4 * count + 1] = call.index;
        quads[4 * count + 2] = call.value;
        quads[4 * count + 3] = static_cast<std::int64_t>(call.opt * 1000.0F);
        ++count;
    }
    state.calls.clear();
    return count;
}
