/*
 * Maps command ids to actions on a ScoreContext. A row holds an id and a handler, and where needed
 * a test for whether the command is available and a test for whether it is checked. The handlers
 * receive the context as an argument, so the table keeps no state of its own and one copy serves
 * every context. Families of consecutive ids come from row templates, and the normalize rows turn
 * their id into a factor. A caller looks a row up by id and then calls its functions with its own
 * context.
 */
#include "Score/Pagging/ScoreContextCommandTable.h"

#include "Score/Pagging/ScoreContext.h"

#include <algorithm>

namespace ov {

namespace {

// The first ids of consecutive runs: the row templates and factor formulas count from them, so the
// ids within a run must stay adjacent and in order. Velocity takes 33140 to 33143 and tempo
// follows directly with 33144 to 33147.
constexpr UINT kFirstControllerMode = 32980; // "Invisible" .. "Line View"
constexpr UINT kFirstVoice = 64754;          // "Voice 1" .. "Voice 4"
constexpr UINT kFirstVelocityNormalize = 33140;
constexpr UINT kFirstTempoNormalize = 33144;

// Mode is a template argument, so the lambdas know it without capturing anything. Mode 2 gets id
// 32980 + 2 = 32982. Choosing the mode already shown does nothing, and the row is checked while
// its mode is the current one.
template <int Mode>
SScoreContextCommand ControllerModeRow()
{
    return { kFirstControllerMode + Mode,
             [](ScoreContext& context) {
                 if (context.GetControllerDisplayMode() != Mode)
                     context.SetControllerMode(Mode);
             },
             nullptr, [](ScoreContext& context) { return context.GetControllerDisplayMode() == Mode; } };
}

// Voices count from 1, hence the - 1: voice 1 has id 64754 and voice 4 has 64757.
template <int Voice>
SScoreContextCommand VoiceRow()
{
    return { kFirstVoice + Voice - 1, [](ScoreContext& context) { context.SetVoice(Voice); }, nullptr,
             [](ScoreContext& context) { return context.GetVoice() == Voice; } };
}

// The factor is worked out from the id when the command runs. The row has neither an availability
// test nor a checked state.
template <UINT Id>
SScoreContextCommand VelocityRow()
{
    return { Id, [](ScoreContext& context) { context.NormalizeVelocities(NormalizeVelocityFactor(Id)); } };
}

template <UINT Id>
SScoreContextCommand TempoRow()
{
    return { Id, [](ScoreContext& context) { context.NormalizeTempo(NormalizeTempoFactor(Id)); } };
}

// The id itself is handed to the context, both to set the bracketing and to ask whether it is the
// checked one.
template <UINT Id>
SScoreContextCommand BracketRow()
{
    return { Id, [](ScoreContext& context) { context.SetBracketing(Id); }, nullptr,
             [](ScoreContext& context) { return context.IsBracketingChecked(Id); } };
}

} // namespace

// Gives steps of 0.2: id 33140 yields (662800 - 662780) / 100 = 0.2, and 33143 yields 0.8. The id
// is made signed first, because an unsigned subtraction would wrap round for smaller ids.
double NormalizeVelocityFactor(UINT id)
{
    return static_cast<double>(static_cast<int>(id) * 20 - 662780) / 100.0;
}

// The same steps, with the offset moved by 80 for ids that start four higher: 33144 yields (662880
// - 662860) / 100 = 0.2, and 33147 yields 0.8.
double NormalizeTempoFactor(UINT id)
{
    return static_cast<double>(static_cast<int>(id) * 20 - 662860) / 100.0;
}

// The table is built on the first call and then lives, unchanged, until the program ends, so
// references and pointers to its rows stay valid.
const std::vector<SScoreContextCommand>& GetScoreContextCommands()
{
    // Each id may appear once only: the lookup stops at the first match, and a second row with the
    // same id would never be reached. In a row, nullptr in third place skips the availability test
    // so that a checked test can follow.
    static const std::vector<SScoreContextCommand> commands = {
        // The marked content.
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
        // Lines, staves and parts.
        { 32833, [](ScoreContext& context) { context.RemoveSystemLine(); } },
        { 32921, [](ScoreContext& context) { context.RemoveStaffRow(); },
          [](ScoreContext& context) { return context.CanRemoveStaffRow(); } },
        { 64774, [](ScoreContext& context) { context.InsertStaff(false); },
          [](ScoreContext& context) { return context.CanInsertStaffAbove(); } },
        { 64775, [](ScoreContext& context) { context.InsertStaff(true); },
          [](ScoreContext& context) { return context.CanInsertStaffBelow(); } },
        { 32828, [](ScoreContext& context) { context.InsertPartAbove(); } },
        { 32829, [](ScoreContext& context) { context.InsertPartBelow(); } },
        { 22446, [](ScoreContext& context) { context.EditPercussionMap(); },
          [](ScoreContext& context) { return context.HasPercussionStaff(); } },
        { 906, [](ScoreContext& context) { context.AddEmptyPages(); } },
        // The score's format, header and drum track.
        { 32947, [](ScoreContext& context) { context.FormatScore(false); } },
        { 32888, [](ScoreContext& context) { context.EditHeader(); } },
        { 33174, [](ScoreContext& context) { context.EditDrumPattern(); } },
        BracketRow<ScoreContext::kCommandBracketNone>(),
        BracketRow<ScoreContext::kCommandBracketBrace>(),
        BracketRow<ScoreContext::kCommandBracketGrandStaff>(),
        // The graphical controllers, velocity and tempo.
        ControllerModeRow<0>(),
        ControllerModeRow<1>(),
        ControllerModeRow<2>(),
        ControllerModeRow<3>(),
        { 32988, [](ScoreContext& context) { context.ToggleController(false); }, nullptr,
          [](ScoreContext& context) { return context.IsControllerChecked(false); } },
        { 32989, [](ScoreContext& context) { context.ToggleController(true); }, nullptr,
          [](ScoreContext& context) { return context.IsControllerChecked(true); } },
        VelocityRow<kFirstVelocityNormalize>(),
        VelocityRow<kFirstVelocityNormalize + 1>(),
        VelocityRow<kFirstVelocityNormalize + 2>(),
        VelocityRow<kFirstVelocityNormalize + 3>(),
        TempoRow<kFirstTempoNormalize>(),
        TempoRow<kFirstTempoNormalize + 1>(),
        TempoRow<kFirstTempoNormalize + 2>(),
        TempoRow<kFirstTempoNormalize + 3>(),
        { 32991, [](ScoreContext& context) { context.ResetVelocities(); } },
        { 32992, [](ScoreContext& context) { context.ResetTempo(); } },
        { 32770, [](ScoreContext& context) { context.TogglePlayAsWritten(); }, nullptr,
          [](ScoreContext& context) { return context.IsPlayAsWritten(); } },
        // Voices and the page image.
        VoiceRow<1>(),
        VoiceRow<2>(),
        VoiceRow<3>(),
        VoiceRow<4>(),
        { 32815, [](ScoreContext& context) { context.ShowImageInformation(); },
          [](ScoreContext& context) { return context.HasPageImage(); } },
    };
    return commands;
}

// Returns null for an id that has no row, so the result must be tested before use.
const SScoreContextCommand* FindScoreContextCommand(UINT id)
{
    // Bound by reference on purpose: the returned pointer points into this vector and would dangle
    // if it were a local copy.
    const std::vector<SScoreContextCommand>& commands = GetScoreContextCommands();
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [id](const SScoreContextCommand& command) { return command.id == id; });
    return found != commands.end() ? &*found : nullptr;
}

} // namespace ov
