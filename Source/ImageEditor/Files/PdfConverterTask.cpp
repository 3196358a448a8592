/*
 * Turns a PDF into a multi-page grey TIFF by running an outside program and watching it from the
 * calling thread. Run waits in short slices; the output handlers run inside those waits, where
 * ReadProgress moves the progress and a capped buffer collects standard error. Once the process
 * has stopped, the outcome is judged in a fixed order: cut short, crashed, error exit, no TIFF.
 * The first that applies goes through Fail, which stores and logs the reason.
 */
#include "ImageEditor/Files/PdfConverterTask.h"

#include "ImageEditor/Files/TiffPageFile.h"
#include "ImageEditor/ImageEditorLogging.h"
#include "Score/Progress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace ov {

namespace {

// About how long a cancel can go unnoticed while the converter runs.
constexpr int kWaitSliceMs = 100;
constexpr int kKillWaitMs = 5000;
constexpr int kResolutionDpi = 350;
// What is kept of the converter's standard error: its reason is a line.
constexpr int kKeptErrorBytes = 4096;

// True when the file opens as a TIFF with a first page.
bool HoldsTiffPage(const CString& path)
{
    // Opening for reading already reads the first directory, so no pixels are decoded for this
    // check.
    STiffHandle* handle = OpenTiffRead(static_cast<const char*>(path));
    if (handle == nullptr)
        return false;
    CloseTiff(handle);
    return true;
}

} // namespace

CPdfConverterTask::CPdfConverterTask(const CString& pdfPath, const CString& tiffPath, const QString& converterFolder)
    : m_strPdfPath(pdfPath), m_strTiffPath(tiffPath), m_strConverterFolder(converterFolder)
{
}

const char* CPdfConverterTask::ConverterName()
{
    return "pdf2img64";
}

QStringList CPdfConverterTask::ConverterArguments(const QString& pdfPath, const QString& tiffPath)
{
    return { QStringLiteral("-r"), QString::number(kResolutionDpi), QStringLiteral("-gray"),
             QStringLiteral("-multipage"), pdfPath, tiffPath };
}

bool CPdfConverterTask::Fail(const QString& reason)
{
    m_failure = m_strPdfPath.ToQString() + QStringLiteral(": ") + reason;
    qCWarning(lcImage).noquote() << "The PDF file could not be converted:" << m_failure;
    return false;
}

bool CPdfConverterTask::Run(IProgress& progress)
{
    m_failure.clear();
    progress.SetMessage(CString(QCoreApplication::translate("ConvertPdfToTiff", "Converting PDF pages to TIFF pages")));
    const QString program = m_strConverterFolder + QLatin1Char('/') + QLatin1String(ConverterName());
    if (!QFileInfo(program).isExecutable())
        return Fail(QStringLiteral("the converter program is missing: ") + program);
    // Absolute paths: no name can begin with "-" and be taken for an option.
    const QString pdf = QFileInfo(m_strPdfPath.ToQString()).absoluteFilePath();
    const QString tiff = QFileInfo(m_strTiffPath.ToQString()).absoluteFilePath();
    QProcess process;
    // The converter's current folder is its own, so a relative path would be looked up there: a
    // second reason for the absolute paths above.
    process.setWorkingDirectory(m_strConverterFolder);
    process.setProgram(program);
    process.setArguments(ConverterArguments(pdf, tiff));
    // A read from standard input meets end of file at once instead of waiting for input.
    process.setStandardInputFile(QProcess::nullDevice());
    // The handlers run on this thread, inside the waits below.
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] {
        ReadProgress(process.readAllStandardOutput(), progress);
    });
    QByteArray errors;
    // Empties the pipe even when the buffer is full and left() keeps 0 bytes, so that the
    // converter does not block on a full pipe.
    const auto keepErrors = [&] { errors += process.readAllStandardError().left(kKeptErrorBytes - errors.size()); };
    QObject::connect(&process, &QProcess::readyReadStandardError, keepErrors);
    QObject::connect(&process, &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
        // A slice that runs out is the normal course of the wait loop, not a failure.
        if (error != QProcess::Timedout)
            m_bProcessError = true;
    });
    process.start(QIODevice::ReadOnly);
    bool finished = process.waitForStarted(-1);
    // waitForFinished gives false both when the slice runs out and when the process is gone; the
    // checks inside tell these apart. After a failed start the loop is skipped.
    while (finished && !process.waitForFinished(kWaitSliceMs)) {
        if (process.state() == QProcess::NotRunning || m_bProcessError || progress.IsCancelled()) {
            finished = false;
            break;
        }
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(kKillWaitMs);
    }
    // Comes after the last wait, since output handled during that wait can still open the range.
    if (m_bRangeOpened) {
        progress.PopRange();
        m_bRangeOpened = false;
    }
    keepErrors();
    // The converter names itself and the file; its reason is what follows.
    QString reason = QString::fromLocal8Bit(errors).trimmed().section(QLatin1Char('\n'), -1);
    // The text was trimmed first, so a final newline does not make the last line empty:
    // "pdf2img64: bad file" and a newline give "bad file".
    reason.remove(QRegularExpression(QStringLiteral("^pdf2img64: ")));
    // Exit status and exit code describe the run only if the process ended by itself, so this
    // check comes first.
    if (!finished || m_bProcessError) {
        return Fail(progress.IsCancelled()
                        ? QStringLiteral("the conversion was cancelled")
                        : QStringLiteral("the converter could not run to its end (%1)").arg(process.errorString()));
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return Fail(QStringLiteral("the converter crashed"));
    if (process.exitCode() != 0) {
        return Fail(reason.isEmpty() ? QStringLiteral("the converter failed with exit code %1").arg(process.exitCode())
                                     : reason);
    }
    if (!HoldsTiffPage(m_strTiffPath))
        return Fail(QStringLiteral("the converter left no TIFF pages at ") + m_strTiffPath.ToQString());
    return true;
}

void CPdfConverterTask::ReadProgress(const QByteArray& chunk, IProgress& progress)
{
    // Compiled at the first call and shared by later runs.
    static const QRegularExpression pattern(QStringLiteral("Processing page ([0-9]*) of ([0-9]*)..."));
    int page = 0;
    int count = 1;
    QRegularExpressionMatchIterator matches = pattern.globalMatch(QString::fromLocal8Bit(chunk));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // An empty number reads as 0.
        page = match.captured(1).toInt();
        count = match.captured(2).toInt();
    }
    if (!m_bRangeOpened) {
        progress.PushRange(count);
        m_bRangeOpened = true;
    }
    progress.SetPos(page);
}

} // namespace ov
