#pragma once

// The integration marker: the file "$HOME/.kandrel/.pelmorun", through
// which an outside notation program finds this one. Written at start-up and
// whenever the option dialog's settings are applied.

namespace ov {

// Replaces the marker with one line: the program file's real path when
// withProgramPath is set, else an empty line. Nothing is written when HOME
// is unset or empty; failures are silent. Returns whether the file was
// written. Needs the Qt application.
bool WriteIntegrationMarker(bool withProgramPath);

} // namespace ov
