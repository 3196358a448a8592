#pragma once

// The settings an image document reads when it is made and writes when it
// goes (tool, line width, selection mode, pen), defined with their defaults
// on a test's own settings.

#include "ImageEditor/Document/ImageDoc.h"
#include "Resources/Properties/PropertiesOwner.h"

namespace ov::test {

inline void DefineImageDocSettings(IPropertiesOwner& settings)
{
    settings.BeginValueDefinitions(false);
    settings.DefineInt(CImageDoc::kSettingTool, false, 1);
    settings.DefineInt(CImageDoc::kSettingLineWidth, false, 1);
    settings.DefineDword(CImageDoc::kSettingSelectionMode, false, CImageDoc::kModeOpaque);
    settings.DefineDword(CImageDoc::kSettingPenColour, false, 0);
}

} // namespace ov::test
