#pragma once

// The work of render-score-page, apart from its program so that the tests
// run it as a user does: the command line is read, the score loaded or
// built, and what the options ask for written (the page as a PNG image, the
// score as MusicXML, its performance as a Standard MIDI File). Messages go
// to standard error. GUI thread, with a Qt GUI application already made.

#include <QtCore/QStringList>

namespace ov {

// The program's exit status for the command line (its first item is the
// program's name): 0 when everything asked for was written, 1 with a
// message on standard error otherwise. --help prints the usage and ends
// the process, as Qt's command-line parser does.
int RunRenderScorePage(const QStringList& arguments);

} // namespace ov
