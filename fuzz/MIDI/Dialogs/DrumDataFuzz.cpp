// Writes arbitrary bytes as a user drum-pattern file and loads it, header
// only and with its notes. A load never adds more notes than the file has
// room for, the pattern covers every note it holds, and a load that
// succeeds saves and loads back to the same pattern.

#include "Score/Parts/DrumData.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir user;
    static QTemporaryDir program;
    ov::CDrumData::SetFolders(ov::CString(user.path()), ov::CString(program.path()));
    QFile file(user.filePath(QStringLiteral("Fuzzed.ovd")));
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    ov::CDrumData header;
    header.SetName("Fuzzed");
    header.Load(false);
    if (header.HasNotes())
        std::abort();

    ov::CDrumData pattern;
    pattern.SetName("Fuzzed");
    const bool loaded = pattern.Load(true);
    const std::size_t room = size >= 15 ? (size - 15) / 9 : 0;
    if (pattern.GetNotes().size() > room)
        std::abort();
    for (const ov::TDrumNote& note : pattern.GetNotes()) {
        if (note.measure >= pattern.GetMeasures() && pattern.GetMeasures() != 0xFFFF)
            std::abort();
        if (note.beat >= pattern.GetBeats())
            std::abort();
    }
    if (!loaded)
        return 0;
    if (!pattern.Save())
        std::abort();
    ov::CDrumData again;
    again.SetName("Fuzzed");
    if (!again.Load(true) || again.GetNotes() != pattern.GetNotes() || again.GetBeats() != pattern.GetBeats()
        || again.GetMeasures() != pattern.GetMeasures() || again.GetStyle() != pattern.GetStyle())
        std::abort();
    return 0;
}
