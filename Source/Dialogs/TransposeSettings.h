#pragma once

// TTransposeSettings: the Transpose dialog's choices that outlive it, kept
// in the application's value set (784 the flags, 785 to 789 the change
// type, direction, semitone steps, octaves and strategy). The view command
// loads them, applies them to a new dialog, and after OK reads them back
// and saves them. GUI thread only.

namespace ov {

class CTransposeDlg;

struct TTransposeSettings {
    static constexpr unsigned kFlagsValue = 784;
    static constexpr unsigned kChangeTypeValue = 785;
    static constexpr unsigned kDirectionValue = 786;
    static constexpr unsigned kStepsValue = 787;
    static constexpr unsigned kOctavesValue = 788;
    static constexpr unsigned kStrategyValue = 789;

    static constexpr int kFlagEnharmonic = 1;
    static constexpr int kFlagAdjustStems = 2;
    static constexpr int kFlagTransposeSymbols = 4;
    static constexpr int kFlagAskForNewChord = 8;
    static constexpr int kFlagMoveRests = 16;

    int changeType = 1;
    int direction = 2;
    int steps = 0;
    int enharmonic = 0;
    int octaves = 0;
    int adjustStems = 0;
    int transposeSymbols = 1;
    int askForNewChord = 0;
    int moveRests = 0;
    int strategy = 1;

    // Every field from the application's value set; without one the
    // fields stay as they are. A stored strategy of 1 or more reads as 1.
    void Load();
    // The fields into the dialog's members before it runs.
    void ApplyTo(CTransposeDlg& dialog) const;
    // The fields from the dialog after it closed with OK.
    void ReadFrom(const CTransposeDlg& dialog);
    // Every field into the value set, the flags rebuilt from the five
    // check-box fields.
    void Save() const;
};

} // namespace ov
