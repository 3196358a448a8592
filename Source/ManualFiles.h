#pragma once

// The file names of the manuals the Help commands open from the "Manuals"
// folder beside the program, in English and German. The build writes the
// files under these names (tools/manuals/CMakeLists.txt).

namespace ov {

constexpr char kUserGuideFile[] = "Orvella4_Pro_UserGuide.pdf";
constexpr char kUserGuideGermanFile[] = "Orvella4_Pro_Benutzerhandbuch.pdf";
constexpr char kQuickKeysMapFile[] = "Orvella4_Pro_QuickKeysMap.pdf";
constexpr char kQuickKeysMapGermanFile[] = "Orvella4_Pro_Tastenkuerzel.pdf";

} // namespace ov
