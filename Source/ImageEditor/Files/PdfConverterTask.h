#pragma once

// CPdfConverterTask: one run of the PDF converter program as a progress
// task. The converter "pdf2img64" is started from its folder with a fixed
// argument list (never through a shell), watched in slices of 100 ms and
// killed when the progress is cancelled; its standard output feeds the
// progress, and what it writes on standard error is kept as the reason of
// a failed run. The task runs on the progress worker thread, which owns the
// process object for the whole run.

#include "Mac/MacMFC/Collections/String.h"

#include <QString>

class QByteArray;

namespace ov {

class IProgress;

class CPdfConverterTask {
public:
    // Absolute UTF-8 paths of the PDF and of the TIFF to write; the folder
    // that holds the converter.
    CPdfConverterTask(const CString& pdfPath, const CString& tiffPath, const QString& converterFolder);

    // Runs the converter to its end. True when it exited normally with code
    // 0, reported no process error and left a TIFF file at the TIFF path;
    // false for a missing converter, a failed start, a crash, an error
    // exit, no TIFF, or a cancel (the converter is killed and waited for).
    bool Run(IProgress& progress);
    // Why the last run failed, naming the PDF file: the converter's own
    // reason when it gave one; empty after a run that succeeded. Run logs
    // it too.
    QString GetFailure() const { return m_failure; }

    // The progress reader: the last "Processing page N of M..." line of the
    // chunk gives page N of M (without one, page 0 of 1); the first chunk
    // opens a range of M steps, every chunk sets the position to N.
    void ReadProgress(const QByteArray& chunk, IProgress& progress);

    // The converter's fixed arguments before the two paths.
    static QStringList ConverterArguments(const QString& pdfPath, const QString& tiffPath);
    static const char* ConverterName();

private:
    CString m_strPdfPath;
    CString m_strTiffPath;
    QString m_strConverterFolder;
    bool Fail(const QString& reason);

    bool m_bProcessError = false;
    bool m_bRangeOpened = false;
    QString m_failure;
};

} // namespace ov
