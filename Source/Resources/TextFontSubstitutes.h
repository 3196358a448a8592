#pragma once

// The text fonts that scores and styles name are drawn with free fonts of
// the same metrics installed with the program: "Times New Roman" with
// Liberation Serif, "Arial" with Liberation Sans, "Geneva" with DejaVu Sans.

namespace ov {

// Registers the substitutions with Qt's font database; called once at
// start-up (and by the test programs) after the application object exists.
// Calling it again changes nothing.
void RegisterTextFontSubstitutes();

} // namespace ov
