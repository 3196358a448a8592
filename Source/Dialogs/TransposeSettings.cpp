/*
 * Carries the Transpose choices between the application's value set, the fields and the dialog's
 * members. Load and Save are mirror images: five on/off choices travel packed as bits in one
 * integer, the other five as an integer each, so a new choice has to be added to both, and to
 * ApplyTo and ReadFrom as well.
 */
#include "Dialogs/TransposeSettings.h"

#include "Dialogs/TransposeDlg.h"
#include "Resources/Properties/PropertiesOwner.h"

namespace ov {

namespace {

// Reduces the masked bit to 0 or 1: flags 17 with bit 16 gives 1, not 16.
int Flag(int flags, int bit)
{
    return (flags & bit) != 0 ? 1 : 0;
}

} // namespace

void TTransposeSettings::Load()
{
    const IPropertiesOwner* owner = GetAppPropertiesOwner();
    if (owner == nullptr)
        return;
    const int flags = owner->GetInt(kFlagsValue);
    enharmonic = Flag(flags, kFlagEnharmonic);
    adjustStems = Flag(flags, kFlagAdjustStems);
    transposeSymbols = Flag(flags, kFlagTransposeSymbols);
    askForNewChord = Flag(flags, kFlagAskForNewChord);
    moveRests = Flag(flags, kFlagMoveRests);
    changeType = owner->GetInt(kChangeTypeValue);
    direction = owner->GetInt(kDirectionValue);
    steps = owner->GetInt(kStepsValue);
    octaves = owner->GetInt(kOctavesValue);
    const int stored = owner->GetInt(kStrategyValue);
    // Only the upper side is limited: 3 becomes 1, while 0 and negative values pass unchanged.
    strategy = stored >= 1 ? 1 : stored;
}

// Range, part, voice, key and clef have no field here, so those dialog members keep what they
// hold.
void TTransposeSettings::ApplyTo(CTransposeDlg& dialog) const
{
    dialog.m_nChangeType = changeType;
    dialog.m_nDirection = direction;
    dialog.m_nSteps = steps;
    dialog.m_nEnharmonic = enharmonic;
    dialog.m_nOctaves = octaves;
    dialog.m_nAdjustStems = adjustStems;
    dialog.m_nMoveRests = moveRests;
    dialog.m_nTransposeSymbols = transposeSymbols;
    dialog.m_nAskForNewChord = askForNewChord;
    dialog.m_nStrategy = strategy;
}

void TTransposeSettings::ReadFrom(const CTransposeDlg& dialog)
{
    // The accessors read the controls while the window exists and the members afterwards; a
    // direction of 0 means the notes are not moved.
    changeType = dialog.GetChangeType();
    direction = dialog.GetDirection();
    steps = dialog.m_nSteps;
    enharmonic = dialog.m_nEnharmonic;
    octaves = dialog.m_nOctaves;
    adjustStems = dialog.m_nAdjustStems;
    moveRests = dialog.m_nMoveRests;
    transposeSymbols = dialog.m_nTransposeSymbols;
    askForNewChord = dialog.m_nAskForNewChord;
    strategy = dialog.m_nStrategy;
}

void TTransposeSettings::Save() const
{
    IPropertiesOwner* owner = GetAppPropertiesOwner();
    if (owner == nullptr)
        return;
    // Starting from 0 drops bits outside the five: enharmonic and moveRests alone give 1 | 16 =
    // 17.
    int flags = 0;
    flags |= enharmonic != 0 ? kFlagEnharmonic : 0;
    flags |= adjustStems != 0 ? kFlagAdjustStems : 0;
    flags |= transposeSymbols != 0 ? kFlagTransposeSymbols : 0;
    flags |= askForNewChord != 0 ? kFlagAskForNewChord : 0;
    flags |= moveRests != 0 ? kFlagMoveRests : 0;
    owner->SetInt(kFlagsValue, flags);
    owner->SetInt(kChangeTypeValue, changeType);
    owner->SetInt(kDirectionValue, direction);
    owner->SetInt(kStepsValue, steps);
    owner->SetInt(kOctavesValue, octaves);
    owner->SetInt(kStrategyValue, strategy);
}

} // namespace ov
