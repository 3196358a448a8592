/*
 * Turns a command line into up to three files: MusicXML, MIDI and a PNG of one page. The run goes
 * straight down: options are checked, the notation font registered, the print settings put in
 * force, the score built or loaded, then each requested output is written in that order. The first
 * failure prints one message and ends the run with 1, so files written before it stay on disk.
 */
#include "render-score-page/RenderScorePageRun.h"

#include "IO/MusicXML_Export/ExportMusicXmlTask.h"
#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "Resources/NotationFont.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Format/ENFReader.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Pagging/Drawing/ScorePageImage.h"
#include "Score/Score.h"
#include "Settings/DefaultSettingsScoreDocument.h"
#include "piano-score/PianoScoreGenerator.h"
#include "recognize-pages/ScorePerformance.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>

#include <cstdio>

namespace ov {

namespace {

// The bounds of what the program accepts.
constexpr int kRenderMinDpi = 10;
constexpr int kRenderMaxDpi = 1200;
// Bounds the generated part; a score read from a file is not held to it.
constexpr int kRenderMaxPianoMeasures = 100000;
// Application setting "Print colors".
constexpr UINT kRenderPrintColours = 1539;

int RenderFail(const QString& message)
{
    // Converts to the local 8-bit encoding because fprintf takes bytes, not a QString.
    std::fprintf(stderr, "render-score-page: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// A MusicXML file is imported as the program opens it, over a document of
// its own that outlives the score.
bool RenderLoad(CScore& score, CHeadlessScoreDocument& document, const QString& path)
{
    // The suffix alone picks the reader, whatever the content: "Song.XML" is imported as MusicXML,
    // while "song.musicxml" has the suffix "musicxml" and goes to the ENF reader.
    if (QFileInfo(path).suffix().toLower() == QLatin1String("xml"))
        return ImportMusicXml(score, document, CString(path));
    // Held in a named variable so that the pointer handed to the reader stays valid through both
    // loads below.
    const QByteArray local = path.toLocal8Bit();
    CENFReader reader(local.constData(), nullptr);
    return reader.Load() && score.Load(nullptr, reader);
}

// The application settings the printing reads, in force while the run
// lasts; the owner before it comes back afterwards.
class CRenderSettingsScope {
public:
    // The initializer saves the current owner before the body replaces it; in the other order the
    // destructor would put back this object's own settings.
    explicit CRenderSettingsScope(bool printColours) : m_previous(GetAppPropertiesOwner())
    {
        m_settings.BeginOptionDefinitions(false);
        m_settings.DefineBool(kRenderPrintColours, false, printColours);
        GetAppPropertiesOwner() = &m_settings;
    }
    // Runs before m_settings is destroyed, so the global pointer never refers to a dead member.
    ~CRenderSettingsScope() { GetAppPropertiesOwner() = m_previous; }
    // A copy would restore the owner a second time, perhaps while the original is still in force.
    CRenderSettingsScope(const CRenderSettingsScope&) = delete;
    CRenderSettingsScope& operator=(const CRenderSettingsScope&) = delete;

private:
    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous;
};

} // namespace

int RunRenderScorePage(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Renders one page of a score to a PNG image as it prints.");
    parser.addHelpOption();
    parser.addPositionalArgument("file", "The score file (ENF, or MusicXML named .xml).", "[file]");
    const QCommandLineOption pianoOption("piano", "The generated piano part of MEASURES measures.", "measures");
    const QCommandLineOption pageOption("page", "The page, from 1 (default 1).", "page", "1");
    const QCommandLineOption dpiOption("dpi", "Dots per inch (default 100).", "dpi", "100");
    const QCommandLineOption outputOption({ "o", "output" }, "The PNG file to write.", "file");
    const QCommandLineOption colourOption("colour", "Print in colours (the \"Print colors\" setting).");
    const QCommandLineOption musicXmlOption("musicxml-out", "The MusicXML file to write.", "file");
    const QCommandLineOption midiOption("midi-out", "The score's performance to write, a MIDI file.", "file");
    parser.addOptions({ pianoOption, pageOption, dpiOption, colourOption, outputOption, musicXmlOption, midiOption });
    parser.process(arguments);

    // toInt clears this flag for text that is not a number, and each conversion below sets it
    // afresh.
    bool ok = false;
    const int pageNumber = parser.value(pageOption).toInt(&ok);
    if (!ok || pageNumber < 1)
        return RenderFail("the page must be a number from 1");
    const int dpi = parser.value(dpiOption).toInt(&ok);
    if (!ok || dpi < kRenderMinDpi || dpi > kRenderMaxDpi)
        return RenderFail(QString("the resolution must be %1 to %2 dots per inch").arg(kRenderMinDpi).arg(kRenderMaxDpi));
    if (!parser.isSet(outputOption) && !parser.isSet(musicXmlOption) && !parser.isSet(midiOption))
        return RenderFail("no output file given (--output, --musicxml-out or --midi-out)");
    const bool piano = parser.isSet(pianoOption);
    // The equality rejects both sources together and neither of them. The second test is needed
    // for --piano with two files, where true == false would let the command line through.
    if (piano == (parser.positionalArguments().size() == 1) || parser.positionalArguments().size() > 1)
        return RenderFail("give either one score file or --piano MEASURES");
    if (!RegisterNotationFont())
        return RenderFail("the notation font is not available");

    // Declared before the document and the score, so it is destroyed after them and the settings
    // hold on each return path below.
    const CRenderSettingsScope settings(parser.isSet(colourOption));
    // Must outlive the score loaded over it, hence the order of these two declarations.
    CDefaultSettingsScoreDocument document;
    CScore score;
    if (piano) {
        const int measures = parser.value(pianoOption).toInt(&ok);
        if (!ok || measures < 1 || measures > kRenderMaxPianoMeasures)
            return RenderFail(QString("the piano part takes 1 to %1 measures").arg(kRenderMaxPianoMeasures));
        if (sample::BuildPianoPart(score, measures) == nullptr)
            return RenderFail("the piano part could not be built");
    } else if (!RenderLoad(score, document, parser.positionalArguments().front())) {
        return RenderFail("the score file could not be read: " + parser.positionalArguments().front());
    }
    if (parser.isSet(musicXmlOption)) {
        const QString musicXml = parser.value(musicXmlOption);
        if (ExportMusicXml(document, score, CString(musicXml)) != ETaskResult::Succeeded)
            return RenderFail("the MusicXML file could not be written: " + musicXml);
    }
    if (parser.isSet(midiOption)) {
        const QString midi = parser.value(midiOption);
        QString error;
        if (!WriteScorePerformance(document, score, midi, error))
            return RenderFail(QString("the performance could not be written to %1: %2").arg(midi, error));
    }
    if (!parser.isSet(outputOption))
        return 0;
    // The option counts pages from 1 and the renderer from 0, so --page 1 asks for index 0.
    const QImage image = RenderScorePageImage(score, pageNumber - 1, dpi);
    // A null image has two messages: with 3 pages, --page 5 reports the page count, while --page 2
    // reports a page without size.
    if (image.isNull()) {
        const std::size_t pages = score.GetPages().size();
        if (pageNumber > static_cast<int>(pages))
            return RenderFail(QString("the score has %1 pages").arg(pages));
        return RenderFail("the page has no size");
    }
    const QString output = parser.value(outputOption);
    // Naming the format makes the file a PNG whatever suffix the output path carries.
    if (!image.save(output, "PNG"))
        return RenderFail("the image could not be written: " + output);
    return 0;
}

} // namespace ov
