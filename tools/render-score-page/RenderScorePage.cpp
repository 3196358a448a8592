// render-score-page: one page of a score, laid out and drawn as it prints,
// into a PNG file; the score as MusicXML; and the score's performance as a
// Standard MIDI File. The score is an ENF file, a MusicXML file (extension
// "xml") or the generated piano part of the layout benchmark; the page is
// counted from 1 across the score's parts.
//
//   render-score-page [--piano MEASURES | FILE] --page N --dpi D [--colour] --output OUT.png
//   render-score-page [--piano MEASURES | FILE] --musicxml-out OUT.xml [--midi-out OUT.mid] [--output OUT.png ...]
//
// --musicxml-out writes the score read as MusicXML, one file per score part
// (numbered before the suffix when there are several); --midi-out writes
// its performance as the program plays it (repeats and jumps played out),
// as recognize-pages writes a ".mid"; the page is drawn too when --output
// is given. Pages print in plain black unless --colour turns the
// application setting "Print colors" on for the run.
// Runs headless (the offscreen platform unless QT_QPA_PLATFORM names
// another). Exit status 0 on success, 1 with a message on standard error.

#include "render-score-page/RenderScorePageRun.h"

#include <QtGui/QGuiApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return ov::RunRenderScorePage(application.arguments());
}
