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

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Files/PdfConverterTask.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "IO/MusicXML_Export/ExportMusicXmlTask.h"
#include "MIDI/Files/MidiFileWriter.h"
#include "MIDI/HeadlessMidiDocument.h"
#include "MIDI/Model/Midi.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Recognition/RecogItem.h"
#include "Recognition/RecogList.h"
#include "Recognition/RecognitionJob.h"
#include "Recognition/RecognitionOptions.h"
#include "Recognition/RecognitionPipeline.h"
#include "Recognition/ocr/TextOcr.h"
#include "Resources/NotationFont.h"
#include "Score/Format/ENFWriter.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Score.h"
#include "Score/SilentProgress.h"
#include "Settings/DefaultApplicationValues.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <cstdio>
#include <memory>

namespace {

constexpr int kMinDpi = 50;
constexpr int kMaxDpi = 1200;
constexpr int kMaxThreads = 256;
// Pages whose resolution lies outside these count for no page size.
constexpr int kSmallestCountedDpi = 200;
constexpr int kLargestCountedDpi = 1200;

int Fail(const QString& message)
{
    std::fprintf(stderr, "recognize-pages: %s\n", message.toLocal8Bit().constData());
    return 1;
}

ov::CString Utf8(const QString& text)
{
    return ov::CString(text.toUtf8().constData());
}

// The TIFF file of a PDF's pages in the folder; empty when the converter
// failed.
QString ConvertPdf(const QString& pdf, const QTemporaryDir& folder, int index)
{
    const QString tiff = folder.filePath(QString("pdf-%1.tif").arg(index));
    ov::CPdfConverterTask converter(Utf8(QFileInfo(pdf).absoluteFilePath()), Utf8(tiff), OV_PDF_CONVERTER_FOLDER);
    ov::CSilentProgress progress;
    return converter.Run(progress) ? tiff : QString();
}

// A page item loaded and split; the stated resolution replaced by `dpi`
// where the page states none.
bool AddPage(ov::CRecogList& list, const QString& path, int page, int dpi)
{
    auto item = std::make_unique<ov::CRecogItem>(Utf8(path), page);
    if (!item->LoadPage(true))
        return false;
    if (dpi > 0) {
        for (ov::CGear* holder : {&item->GetBilevelHolder(), &item->GetGreyHolder()}) {
            ov::ImageRecord* record = *holder->GetPageAddress();
            if (ov::GetImageXDpi(record) <= 0 || ov::GetImageYDpi(record) <= 0) {
                ov::SetImageXDpi(record, dpi);
                ov::SetImageYDpi(record, dpi);
            }
        }
    }
    const ov::ImageRecord* loaded = item->GetLoadedPage();
    const int xDpi = ov::GetImageXDpi(loaded);
    const int yDpi = ov::GetImageYDpi(loaded);
    if (xDpi >= kSmallestCountedDpi && xDpi <= kLargestCountedDpi && yDpi >= kSmallestCountedDpi
        && yDpi <= kLargestCountedDpi) {
        list.RaiseLargestSize(static_cast<double>(ov::GetImageWidth(loaded)) / xDpi,
                              static_cast<double>(ov::GetImageHeight(loaded)) / yDpi);
    }
    list.AddTail(std::move(item));
    return true;
}

// The score's performance as the program plays it: the MIDI mirror built as
// a document builds it when it opens the score, written in played times.
bool WritePerformance(ov::CHeadlessScoreDocument& document, ov::CScore& score, const QString& path)
{
    ov::CHeadlessMidiDocument midiDocument(document.GetIdCounter());
    ov::CMidi performance(&midiDocument);
    midiDocument.SetModel(&performance);
    score.LinkMidi(performance, true);
    ov::CMidiFileWriter writer(performance);
    if (writer.Write(ov::CMidiFileWriter::kModePerformance, Utf8(path)))
        return true;
    std::fprintf(stderr, "recognize-pages: %s\n", writer.GetErrorText().ToQString().toLocal8Bit().constData());
    return false;
}

bool WriteScore(ov::CHeadlessScoreDocument& document, ov::CScore& score, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xml") || suffix == QLatin1String("musicxml"))
        return ov::ExportMusicXml(document, score, Utf8(path)) == ov::ETaskResult::Succeeded;
    if (suffix == QLatin1String("mid"))
        return WritePerformance(document, score, path);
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
    ov::CRecogList list;
    // The run's header entry, named after the first file as the program's
    // Begin Recognition names it.
    list.AddTail(std::make_unique<ov::CRecogItem>(Utf8(QFileInfo(files.front()).completeBaseName()), 0,
                                                  std::make_unique<ov::CRecogList>()));
    int pages = 0;
    for (int index = 0; index < files.size(); ++index) {
        QString path = files[index];
        if (!QFileInfo(path).isFile())
            return Fail("no such file: " + path);
        if (QFileInfo(path).suffix().toLower() == QLatin1String("pdf")) {
            path = ConvertPdf(path, converted, index);
            if (path.isEmpty())
                return Fail("the PDF file could not be converted: " + files[index]);
        }
        int count = 0;
        if (ov::GetPageCount(path.toUtf8().constData(), &count) != 0 || count < 1)
            return Fail("no page image in " + files[index]);
        for (int page = 1; page <= count; ++page) {
            if (!AddPage(list, path, page, dpi))
                return Fail(QString("page %1 of %2 cannot be recognised (not black and white, grey or colour)")
                                .arg(page)
                                .arg(files[index]));
            ++pages;
        }
    }

    ov::SRecognitionOptions options;
    if (parser.isSet(noTextOption))
        options.textEngine = ov::kNoTextEngine;
    ov::CHeadlessScoreDocument document;
    ov::CScore score;
    score.SetDocument(&document);
    ov::g_bLowResolutionPages.store(false);
    int failed = 0;
    ov::CRecognitionJob job(&score, &list, 0, options);
    job.SetWorkerCount(threads);
    job.SetQuestion([&failed](const ov::CString& text, const ov::CString&) {
        std::fprintf(stderr, "recognize-pages: %s\n", text.ToQString().toLocal8Bit().constData());
        ++failed;
        return ov::IDOK;
    });
    if (job.Run(nullptr) == 0)
        return Fail("no page was recognised");
    if (ov::g_bLowResolutionPages.load())
        std::fprintf(stderr, "recognize-pages: a page stated too low a resolution for its size; it was corrected\n");
    score.Relayout(nullptr);
    if (!WriteScore(document, score, parser.value(outputOption)))
        return Fail("the score could not be written: " + parser.value(outputOption));
    std::printf("%d of %d pages recognised\n", pages - failed, pages);
    return 0;
}
