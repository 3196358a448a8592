#pragma once

// CPageFilesRecognition: page image files recognised into one score as the
// program's Recognize command does, headless: every page of a TIFF file or
// the one page of a BMP file is loaded and split, a run's header entry
// named after the first file leads the list as the program's Begin
// Recognition names it, and a recognition job with the given workers
// builds the score, which is laid out again afterwards. Used by the
// recognize-pages tool and the whole-score accuracy benchmark. GUI thread.

#include "Recognition/RecogList.h"
#include "Recognition/RecognitionOptions.h"

#include <QtCore/QString>

#include <functional>
#include <vector>

namespace ov {

class CScore;

class CPageFilesRecognition {
public:
    // A page that failed: the job's text about it.
    using TFailedPage = std::function<void(const QString& text)>;

    // `dpi` replaces the resolution of pages whose file states none (0
    // leaves them as they are).
    explicit CPageFilesRecognition(int dpi = 0) : m_dpi(dpi) {}

    // Every page of the file appended; false, with a message naming the
    // file as `name`, when the file holds no page or a page cannot be
    // recognised (not black and white, grey or colour), the pages before it
    // staying listed. The first file's name names the run.
    bool AddFile(const QString& path, const QString& name, QString& error);
    int GetPageCount() const { return m_pages; }

    // The listed pages recognised into the score (empty, bound to its
    // document) by `workers` workers (0: one per hardware thread); each
    // page that fails is told and the others go on. False when no page was
    // recognised.
    bool Recognise(CScore& score, const SRecognitionOptions& options, int workers, const TFailedPage& failed);
    // Whether the last run corrected a page that stated too low a
    // resolution for its size.
    bool HadLowResolutionPages() const { return m_lowResolution; }
    // The seconds of the last run: each page's in the order the pages ended
    // (page order with one worker), from the run's start or the end of the
    // page before, and the score's merging and finishing after the last.
    const std::vector<double>& GetPageSeconds() const { return m_pageSeconds; }
    double GetFinishSeconds() const { return m_finishSeconds; }

private:
    bool AddPage(const QString& path, int page);
    // The file's pages counted as the window counts them (every page
    // decoded); false, with the file's fault in the error, when it has none.
    static bool CountPages(const QString& path, const QString& name, int& count, QString& error);

    int m_dpi = 0;
    int m_pages = 0;
    bool m_lowResolution = false;
    CRecogList m_list;
    std::vector<double> m_pageSeconds;
    double m_finishSeconds = 0.0;
};

} // namespace ov
