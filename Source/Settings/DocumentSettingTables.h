#pragma once

// The document settings schema as data: the option set's pages ("Text
// symbols", then the layout pages "Systems", "Score symbols" and "Page
// numbers", then "Playback") and the value set. DefineDocumentSettings runs
// them.

#include "Settings/SettingStep.h"

namespace ov {

const SettingSteps& DocumentTextSymbolSteps();
const SettingSteps& DocumentLayoutSteps();
const SettingSteps& DocumentPlaybackSteps();
const SettingSteps& DocumentValueSteps();

} // namespace ov
