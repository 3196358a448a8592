// render-score-page: one page of a score, laid out and drawn as it prints,
// into a PNG file. The score is an ENF file, a MusicXML file (extension
// "xml") or the generated piano part of the layout benchmark; the page is
// counted from 1 across the score's parts.
//
//   render-score-page [--piano MEASURES | FILE] --page N --dpi D [--colour] --output OUT.png
//   render-score-page [--piano MEASURES | FILE] --musicxml-out OUT.xml [--output OUT.png ...]
//
// --musicxml-out writes the score read as MusicXML, one file per score part
// (numbered before the suffix when there are several); the page is drawn
// too when --output is given.
// Pages print in plain black unless --colour turns the application setting
// "Print colors" on for the run.
// Runs headless (the offscreen platform unless QT_QPA_PLATFORM names
// another). Exit status 0 on success, 1 with a message on standard error.

#include "IO/MusicXML_Export/ExportMusicXmlTask.h"
#include "Score/HeadlessScoreDocument.h"
#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "Resources/NotationFont.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Format/ENFReader.h"
#include "Score/Pagging/Drawing/ScorePageImage.h"
#include "Score/Score.h"
#include "Settings/DefaultSettingsScoreDocument.h"
#include "piano-score/PianoScoreGenerator.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <cstdio>
#include <memory>

namespace {

// The bounds of what the program accepts.
constexpr int kRenderMinDpi = 10;
constexpr int kRenderMaxDpi = 1200;
constexpr int kRenderMaxPianoMeasures = 100000;
// Application setting "Print colors".
constexpr ov::UINT kRenderPrintColours = 1539;

int RenderFail(const QString& message)
{
    std::fprintf(stderr, "render-score-page: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// A MusicXML file is imported as the program opens it, over a document of
// its own that outlives the score.
bool RenderLoad(ov::CScore& score, ov::CHeadlessScoreDocument& document, const QString& path)
{
    if (QFileInfo(path).suffix().toLower() == QLatin1String("xml"))
        return ov::ImportMusicXml(score, document, ov::CString(path));
    const QByteArray local = path.toLocal8Bit();
    ov::CENFReader reader(local.constData(), nullptr);
    return reader.Load() && score.Load(nullptr, reader);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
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
    parser.addOptions({ pianoOption, pageOption, dpiOption, colourOption, outputOption, musicXmlOption });
    parser.process(application);

    bool ok = false;
    const int pageNumber = parser.value(pageOption).toInt(&ok);
    if (!ok || pageNumber < 1)
        return RenderFail("the page must be a number from 1");
    const int dpi = parser.value(dpiOption).toInt(&ok);
    if (!ok || dpi < kRenderMinDpi || dpi > kRenderMaxDpi)
        return RenderFail(QString("the resolution must be %1 to %2 dots per inch").arg(kRenderMinDpi).arg(kRenderMaxDpi));
    if (!parser.isSet(outputOption) && !parser.isSet(musicXmlOption))
        return RenderFail("no output file given (--output or --musicxml-out)");
    const bool piano = parser.isSet(pianoOption);
    if (piano == (parser.positionalArguments().size() == 1) || parser.positionalArguments().size() > 1)
        return RenderFail("give either one score file or --piano MEASURES");
    if (!ov::RegisterNotationFont())
        return RenderFail("the notation font is not available");

    // The application settings the printing reads; in force for the run.
    ov::IPropertiesOwner appSettings;
    appSettings.BeginOptionDefinitions(false);
    appSettings.DefineBool(kRenderPrintColours, false, parser.isSet(colourOption));
    ov::GetAppPropertiesOwner() = &appSettings;

    ov::CDefaultSettingsScoreDocument document;
    ov::CScore score;
    if (piano) {
        const int measures = parser.value(pianoOption).toInt(&ok);
        if (!ok || measures < 1 || measures > kRenderMaxPianoMeasures)
            return RenderFail(QString("the piano part takes 1 to %1 measures").arg(kRenderMaxPianoMeasures));
        if (ov::sample::BuildPianoPart(score, measures) == nullptr)
            return RenderFail("the piano part could not be built");
    } else if (!RenderLoad(score, document, parser.positionalArguments().front())) {
        return RenderFail("the score file could not be read: " + parser.positionalArguments().front());
    }
    if (parser.isSet(musicXmlOption)) {
        const QString musicXml = parser.value(musicXmlOption);
        if (ov::ExportMusicXml(document, score, ov::CString(musicXml)) != ov::ETaskResult::Succeeded)
            return RenderFail("the MusicXML file could not be written: " + musicXml);
        if (!parser.isSet(outputOption))
            return 0;
    }
    const QImage image = ov::RenderScorePageImage(score, pageNumber - 1, dpi);
    if (image.isNull()) {
        const std::size_t pages = score.GetPages().size();
        if (pageNumber > static_cast<int>(pages))
            return RenderFail(QString("the score has %1 pages").arg(pages));
        return RenderFail("the page has no size");
    }
    const QString output = parser.value(outputOption);
    if (!image.save(output, "PNG"))
        return RenderFail("the image could not be written: " + output);
    return 0;
}
