#pragma once

// The built-in instrument templates every new score starts with: 69 rows
// (pianos, organs, guitars, winds, brass, strings, percussion, voices), none
// a drum template, named under the General MIDI program names (set 0) and
// without drum names (set 7). Their names are English, or German while the
// user interface speaks German.

#include <QtCore/QByteArray>

namespace ov {

class CInstrumentTemplateList;

// Empties the list, then fills it with the built-in rows, numbered 0 to 68,
// and their two name sets.
void LoadDefaultInstrumentTemplates(CInstrumentTemplateList& list);

// The built-in rows in the text form of the template file, in the
// language of the user interface.
QByteArray GetDefaultInstrumentTemplatesText();

} // namespace ov
