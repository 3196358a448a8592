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

constexpr int kWaitSliceMs = 100;
constexpr int kKillWaitMs = 5000;
constexpr int kResolutionDpi = 350;

// True when the file opens as a TIFF with a first page.
bool HoldsTiffPage(const CString& path)
{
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

bool CPdfConverterTask::Run(IProgress& progress)
{
    progress.SetMessage(CString(QCoreApplication::translate("ConvertPdfToTiff", "Converting PDF pages to TIFF pages")));
    const QString program = m_strConverterFolder + QLatin1Char('/') + QLatin1String(ConverterName());
    if (!QFileInfo(program).isExecutable()) {
        qCWarning(lcImage) << "The PDF converter is missing:" << program;
        return false;
    }
    // Absolute paths: no name can begin with "-" and be taken for an option.
    const QString pdf = QFileInfo(m_strPdfPath.ToQString()).absoluteFilePath();
    const QString tiff = QFileInfo(m_strTiffPath.ToQString()).absoluteFilePath();
    QProcess process;
    process.setWorkingDirectory(m_strConverterFolder);
    process.setProgram(program);
    process.setArguments(ConverterArguments(pdf, tiff));
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    // The handlers run on this thread, inside the waits below.
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] {
        ReadProgress(process.readAllStandardOutput(), progress);
    });
    QObject::connect(&process, &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
        if (error != QProcess::Timedout)
            m_bProcessError = true;
    });
    process.start(QIODevice::ReadOnly);
    bool finished = process.waitForStarted(-1);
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
    if (m_bRangeOpened) {
        progress.PopRange();
        m_bRangeOpened = false;
    }
    if (!finished || m_bProcessError)
        return false;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qCWarning(lcImage) << "The PDF converter failed with exit code" << process.exitCode();
        return false;
    }
    return HoldsTiffPage(m_strTiffPath);
}

void CPdfConverterTask::ReadProgress(const QByteArray& chunk, IProgress& progress)
{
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
