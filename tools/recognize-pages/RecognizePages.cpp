// recognize-pages: recognises page images into one score and writes it as
// an ENF file, for a name ending in ".xml" or ".musicxml" as MusicXML (one
// file per score part), or for a name ending in ".mid" as the score's MIDI
// performance (a Standard MIDI File of format 1, repeats played out), which
// is what the whole-score accuracy is judged on. Every page of a TIFF file is taken, a BMP file
// is one page, a PDF file is turned into a TIFF file first by the program's
// converter. The pages are recognised as the program's Recognize command
// does, by a recognition job with one worker per thread.
//
//   recognize-pages [--threads N] [--dpi D] [--no-text] --output OUT PAGES...
//
// --dpi gives the resolution of pages whose file states none (else they are
// taken at 300 dots per inch); --no-text leaves the text engine out. Runs
// headless (the offscreen platform unless QT_QPA_PLATFORM names another).
// Exit status 0 when the score was written, 1 with a message on standard
// error otherwise.

#include "ImageEditor/Files/PdfConverterTask.h"
#include "IO/MusicXML_Export/ExportMusicXmlTask.h"
#include "Recognition/RecognitionOptions.h"
#include "Recognition/ocr/TextOcr.h"
#include "Resources/NotationFont.h"
#include "Score/Format/ENFWriter.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Score.h"
#include "Score/SilentProgress.h"
#include "Settings/DefaultApplicationValues.h"
#include "recognize-pages/PageFilesRecognition.h"
#include "recognize-pages/ScorePerformance.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <cstdio>

namespace {

constexpr int kMinDpi = 50;
constexpr int kMaxDpi = 1200;
constexpr int kMaxThreads = 256;

int Fail(const QString& message)
{
    std::fprintf(stderr, "recognize-pages: %s\n", message.toLocal8Bit().constData());
    return 1;
}

ov::CString Utf8(const QString& text)
{
    return ov::CString(text.toUtf8().constData());
}

// The TIFF file of a PDF's pages in the folder; empty, with the
// converter's reason, when it failed.
QString ConvertPdf(const QString& pdf, const QTemporaryDir& folder, int index, QString& failure)
{
    const QString tiff = folder.filePath(QString("pdf-%1.tif").arg(index));
    ov::CPdfConverterTask converter(Utf8(QFileInfo(pdf).absoluteFilePath()), Utf8(tiff), OV_PDF_CONVERTER_FOLDER);
    ov::CSilentProgress progress;
    if (converter.Run(progress))
        return tiff;
    failure = converter.GetFailure();
    return QString();
}

bool WriteScore(ov::CHeadlessScoreDocument& document, ov::CScore& score, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xml") || suffix == QLatin1String("musicxml"))
        return ov::ExportMusicXml(document, score, Utf8(path)) == ov::ETaskResult::Succeeded;
    if (suffix == QLatin1String("mid")) {
        QString error;
        if (ov::WriteScorePerformance(document, score, path, error))
            return true;
        std::fprintf(stderr, "recognize-pages: %s\n", error.toLocal8Bit().constData());
        return false;
    }
    ov::CENFWriter writer(path.toUtf8().constData());
    return score.Save(writer, false) && writer.SaveToFile();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Recognises page images (TIFF, BMP, PDF) into one score.");
    parser.addHelpOption();
    parser.addPositionalArgument("pages", "The page image files, in order.", "PAGES...");
    const QCommandLineOption outputOption({"o", "output"}, "The score to write (.enf, MusicXML .xml, or its performance .mid).", "file");
    const QCommandLineOption threadsOption("threads", "Recognition workers (default: one per thread).", "n", "0");
    const QCommandLineOption dpiOption("dpi", "Dots per inch of pages that state none (default 300).", "dpi", "0");
    const QCommandLineOption noTextOption("no-text", "Recognise no text.");
    parser.addOptions({outputOption, threadsOption, dpiOption, noTextOption});
    parser.process(application);

    bool ok = false;
    const int threads = parser.value(threadsOption).toInt(&ok);
    if (!ok || threads < 0 || threads > kMaxThreads)
        return Fail(QString("the threads must be 0 (one per thread) to %1").arg(kMaxThreads));
    const int dpi = parser.value(dpiOption).toInt(&ok);
    if (!ok || (dpi != 0 && (dpi < kMinDpi || dpi > kMaxDpi)))
        return Fail(QString("the resolution must be %1 to %2 dots per inch").arg(kMinDpi).arg(kMaxDpi));
    if (!parser.isSet(outputOption))
        return Fail("no output file given (--output)");
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return Fail("no page image files given");
    if (!ov::RegisterNotationFont())
        return Fail("the notation font is not available");
    // The program's settings as they stand before anyone changes them: the
    // clean-up after recognition reads some (how closely the columns of two
    // voices are joined among them).
    const ov::CDefaultApplicationValues settings;

    QTemporaryDir converted;
    ov::CPageFilesRecognition recognition(dpi);
    for (int index = 0; index < files.size(); ++index) {
        QString path = files[index];
        if (!QFileInfo(path).isFile())
            return Fail("no such file: " + path);
        if (QFileInfo(path).suffix().toLower() == QLatin1String("pdf")) {
            QString failure;
            path = ConvertPdf(path, converted, index, failure);
            if (path.isEmpty())
                return Fail("the PDF file could not be converted: " + failure);
        }
        QString error;
        if (!recognition.AddFile(path, files[index], error))
            return Fail(error);
    }

    ov::SRecognitionOptions options;
    if (parser.isSet(noTextOption))
        options.textEngine = ov::kNoTextEngine;
    ov::CHeadlessScoreDocument document;
    ov::CScore score;
    score.SetDocument(&document);
    int failed = 0;
    const bool recognised = recognition.Recognise(score, options, threads, [&failed](const QString& text) {
        std::fprintf(stderr, "recognize-pages: %s\n", text.toLocal8Bit().constData());
        ++failed;
    });
    if (!recognised)
        return Fail("no page was recognised");
    if (recognition.HadLowResolutionPages())
        std::fprintf(stderr, "recognize-pages: a page stated too low a resolution for its size; it was corrected\n");
    if (!WriteScore(document, score, parser.value(outputOption)))
        return Fail("the score could not be written: " + parser.value(outputOption));
    const int pages = recognition.GetPageCount();
    std::printf("%d of %d pages recognised\n", pages - failed, pages);
    return 0;
}
