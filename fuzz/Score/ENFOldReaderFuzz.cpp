// Feeds arbitrary bytes to the converter of old score files (below version
// 512), staff blocks and spans included, through the loader that links what
// it builds; inputs of another signature or a later version are skipped. A
// file that converts must save; what it saves must load and save again to
// the same bytes. Any read outside the buffer is caught by the address
// sanitizer.

#include "Score/Format/ENFFormat.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ScoreFileLoader.h"
#include "Score/Score.h"

#include <QLoggingCategory>
#include <QtGlobal>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using namespace ov;

// The converter reads the versions below this one.
constexpr WORD kOldFileVersionLimit = 512;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every corrupt input, and many a span id that names nothing, would log
    // a warning.
    QLoggingCategory::setFilterRules(QStringLiteral("ov.score.warning=false"));
    if (!qEnvironmentVariableIsSet("OV_NOT_IMPLEMENTED"))
        qputenv("OV_NOT_IMPLEMENTED", "ignore");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t>(INT_MAX))
        return 0;
    CScore score;
    CENFReader reader(data, static_cast<int>(size), nullptr);
    reader.ReadHeader();
    if ((reader.GetSignature() != kENFSignature && reader.GetSignature() != kEMNFSignature)
        || reader.GetVersion() >= kOldFileVersionLimit)
        return 0;
    LONG counter = 0;
    CScoreFileLoader loader(score, reader, counter, nullptr);
    if (!loader.Parse())
        return 0;
    std::vector<BYTE> first;
    if (!test::SaveScoreBytes(score, first))
        __builtin_trap();
    CScore again;
    CENFReader rereader(first.data(), static_cast<int>(first.size()), nullptr);
    std::vector<BYTE> second;
    if (!again.Load(nullptr, rereader) || !test::SaveScoreBytes(again, second) || second != first)
        __builtin_trap();
    return 0;
}
