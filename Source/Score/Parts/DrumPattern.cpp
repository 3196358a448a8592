/*
 * Keeps one process-wide function pointer that supplies a score's drum patterns; while it is null,
 * the lookup answers nullptr and the question about notes answers false without calling any
 * pattern.
 */
#include "Score/Parts/DrumPattern.h"

namespace ov {

namespace {

DrumTrackPatternsSource& Source()
{
    static DrumTrackPatternsSource source = nullptr;
    return source;
}

} // namespace

void SetDrumTrackPatternsSource(DrumTrackPatternsSource source)
{
    Source() = source;
}

IDrumTrackPatterns* GetDrumTrackPatterns(const CScore& score, bool reload)
{
    return Source() != nullptr ? Source()(score, reload) : nullptr;
}

bool DrumTrackHasNotes(const CScore& score, bool reload)
{
    IDrumTrackPatterns* patterns = GetDrumTrackPatterns(score, reload);
    return patterns != nullptr && patterns->HasNotes();
}

} // namespace ov
