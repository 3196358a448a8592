// ovvstprobe PATH: loads the VST plug-in library, calls its entry with the
// probe callback and prints the effect's category and name:
//     category N
//     name TEXT
// Exit code 0 then; 1 for wrong arguments, 2 when the library does not load
// or has no entry, 3 when the entry gives no effect or one of the wrong
// magic. The caller checks the file's kind before and limits the time.

#include "MIDI/NativeSounds/Vst/VstInterface.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kTextSize = 256;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 1;
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return 2;
    void* entry = dlsym(library, "VSTPluginMain");
    if (entry == nullptr)
        entry = dlsym(library, "main");
    if (entry == nullptr)
        return 2;
    ov::vst::Effect* effect = reinterpret_cast<ov::vst::EntryProc>(entry)(&ov::VstProbeCallback);
    if (effect == nullptr || effect->magic != ov::vst::kEffectMagic || effect->dispatcher == nullptr)
        return 3;
    char name[kTextSize] = {};
    effect->dispatcher(effect, ov::vst::kEffGetEffectName, 0, 0, name, 0.0F);
    name[kTextSize - 1] = '\0';
    for (char* ch = name; *ch != '\0'; ++ch) {
        if (*ch == '\n' || *ch == '\r')
            *ch = ' ';
    }
    const std::intptr_t category = effect->dispatcher(effect, ov::vst::kEffGetCategory, 0, 0, nullptr, 0.0F);
    std::printf("category %lld\nname %s\n", static_cast<long long>(category), name);
    std::fflush(stdout);
    // The library is not closed: the process ends, and a plug-in whose
    // unload code misbehaves cannot turn the answer into a failure.
    std::_Exit(0);
}
