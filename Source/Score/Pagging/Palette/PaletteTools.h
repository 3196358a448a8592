#pragma once

// The palette's tool command ids and the editing-mode bits of the
// insertion-tool state (CPaletteManager). Tool ids run from 16400 to 16577,
// one entry of the tool table each; the mode bits make one 32-bit word.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

constexpr UINT kFirstPaletteTool = 16400;
constexpr UINT kLastPaletteTool = 16577;
constexpr int kPaletteToolCount = static_cast<int>(kLastPaletteTool - kFirstPaletteTool + 1);

constexpr bool IsPaletteTool(UINT nID)
{
    return nID >= kFirstPaletteTool && nID <= kLastPaletteTool;
}

// Tools the insertion-tool state treats by id.
constexpr UINT kToolNoteBreve = 16400;
constexpr UINT kToolNoteWhole = 16401;
constexpr UINT kToolNoteHalf = 16402;
constexpr UINT kToolNoteQuarter = 16403;
constexpr UINT kToolNoteEighth = 16404;
constexpr UINT kToolNote32nd = 16406;
constexpr UINT kToolNote128th = 16408;
constexpr UINT kToolCluster = 16409;
constexpr UINT kToolRightBeam = 16410;
constexpr UINT kToolMiddleBeam = 16411;
constexpr UINT kToolLeftBeam = 16412;
constexpr UINT kToolGraceNote = 16413;
constexpr UINT kToolTie = 16414;
constexpr UINT kToolMultipleTie = 16415;
constexpr UINT kToolSharp = 16416;
constexpr UINT kToolFlat = 16418;
constexpr UINT kToolNatural = 16420;
constexpr UINT kToolParenthesis = 16421;
constexpr UINT kToolRestBreve = 16422;
constexpr UINT kToolRestWhole = 16423;
constexpr UINT kToolRest128th = 16430;
constexpr UINT kToolMultiRest = 16431;
constexpr UINT kToolDot = 16432;
constexpr UINT kToolDoubleDot = 16433;
constexpr UINT kToolLegato = 16436;
constexpr UINT kToolCustomTimeSignature = 16497;
constexpr UINT kToolTriplet = 16499;
constexpr UINT kToolCustomRhythmicGroup = 16503;
constexpr UINT kToolCrescendoHairpin = 16504;
constexpr UINT kToolDecrescendoHairpin = 16505;
constexpr UINT kToolMetronomeMark = 16528;
constexpr UINT kToolLyric = 16530;
constexpr UINT kToolGlissando = 16557;
constexpr UINT kToolFirstHeadKind = 16568;
constexpr UINT kToolLastHeadKind = 16573;
constexpr UINT kToolAcciaccatura = 16574;
constexpr UINT kToolAppoggiatura = 16575;

// Palette buttons that are no tools.
constexpr UINT kCommandSymbolSelection = 64349;
// F2 to F15: the symbol selector's pages, in order.
constexpr UINT kCommandFirstPalettePage = 64759;
constexpr UINT kCommandLastPalettePage = 64772;
constexpr UINT kCommandShowLastUsedSymbols = 64703;

// Editing-mode bits.
constexpr DWORD kModeReverseStem = 0x1;       // inserted notes get the other stem direction
constexpr DWORD kModeStemDown = 0x2;          // the pointer is on or above its staff's middle line
constexpr DWORD kModeTemporaryNudge = 0x8;    // Nudge while Shift is held
constexpr DWORD kModeInsert = 0x10;
constexpr DWORD kModeDelete = 0x40;
constexpr DWORD kModeSelect = 0x100;
constexpr DWORD kModeSelectAlternate = 0x200;
constexpr DWORD kModeVoiceColour = 0x400;
constexpr DWORD kModeZoom = 0x800;
constexpr DWORD kModePaste = 0x1000;
constexpr DWORD kModePasteReplace = 0x2000;
constexpr DWORD kModeRestoring = 0x4000;      // tool changes leave the custom values alone
constexpr DWORD kModeNudge = 0x8000;
constexpr DWORD kModeHiddenSymbols = 0x10000;
constexpr DWORD kModeProperties = 0x100000;
constexpr DWORD kModeHandTool = 0x200000;
constexpr DWORD kModeAutoSpacing = 0x400000;
constexpr DWORD kModeAutoBeaming = 0x800000;
// The modes that exclude each other.
constexpr DWORD kExclusiveModeMask = 0x30bf58;
// The exclusive modes whose command toggles them.
constexpr DWORD kToggledModes = kModeSelect | kModeZoom | kModeNudge;

} // namespace ov
