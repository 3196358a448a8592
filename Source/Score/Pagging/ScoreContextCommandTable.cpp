#include "Score/Pagging/ScoreContextCommandTable.h"

#include "Score/Pagging/ScoreContext.h"

namespace ov {

const std::vector<SScoreContextCommand>& GetScoreContextCommands()
{
    static const std::vector<SScoreContextCommand> commands = {
        { 32776, [](ScoreContext& context) { context.BeamNotes(); } },
        { 32936, [](ScoreContext& context) { context.SplitVoices(); } },
        { 32901, [](ScoreContext& context) { context.AlignVertically(); } },
        { 63502, [](ScoreContext& context) { context.SwapStems(); } },
        { 63547, [](ScoreContext& context) { context.FlipHalfBeams(); } },
        { 32900, [](ScoreContext& context) { context.DeleteArticulations(); } },
        { 32892, [](ScoreContext& context) { context.RestoreDefaultVoices(); } },
        { 63546, [](ScoreContext& context) { context.ApplyAutoBeams(); } },
        { 63545, [](ScoreContext& context) { context.ApplyAutoSpacing(); } },
        { 32853, [](ScoreContext& context) { context.UnifySignatures(); } },
    };
    return commands;
}

} // namespace ov
