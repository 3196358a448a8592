#pragma once

// The program's own short names of the 128 melodic General MIDI programs,
// translated for the user interface. The instrument-name lookup answers
// its synthesizer name set from here.

#include <QtCore/QString>

#include <array>

namespace ov {

constexpr int kGmProgramCount = 128;

// One table for the whole program, index = program number (0 to 127). It
// is translated once, on the first call, with the translation in force
// then; two threads calling first both get the one finished table.
const std::array<QString, kGmProgramCount>& GetGmProgramNames();

} // namespace ov
