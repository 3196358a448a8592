// CPart: the scanned page images behind the part's pages: loading (finding
// each file with the folder fallbacks), relinking from the home folder, the
// pages decoded through the score's store, the image scale, the preview
// bitmap and the association list.

#include "Score/Parts/Part.h"

#include "Mac/MacMFC/Controls/ListCtrl.h"
#include "Score/Parts/PageImageFile.h"
#include "Score/Parts/PageImageStore.h"
#include "Score/Progress.h"
#include "Score/Score.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <utility>

namespace ov {

namespace {

constexpr UINT kImageNotFoundString = 46035;
// Layout units per inch.
constexpr double kPageImageUnitsPerInch = 9144.0;
// Below this resolution an image is fitted to its page.
constexpr double kPageImageFitBelowDpi = 200.0;

// A path as a file stores it, written on any system: slashes only, no drive
// letter.
QString CleanStoredPageImagePath(const CString& stored)
{
    QString path = stored.ToQString();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    path.remove(drive);
    return path;
}

// The folder as a prefix ending in '/', or empty; the program's resources
// (':') are no folder of page images.
QString PageImageFolder(const CString& folder)
{
    QString path = CleanStoredPageImagePath(folder);
    if (path.startsWith(QLatin1Char(':')))
        return {};
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// The text after the last '/'.
QString PageImageFileName(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The file name up to its first '.'.
QString PageImageBaseName(const QString& path)
{
    const QString name = PageImageFileName(path);
    return name.left(name.indexOf(QLatin1Char('.')));
}

bool IsPlainPageImageFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
}

// The file of the folder named like the score file with an image
// extension. PDF files are left out: a loading file never starts the
// converter.
QString FindPageImageNamedLikeScore(const QString& folder, const CString& scoreFilePath)
{
    const QString base = PageImageBaseName(CleanStoredPageImagePath(scoreFilePath));
    if (base.isEmpty())
        return {};
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : files) {
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot < 0 ? QString() : name.mid(dot).toLower();
        if (PageImageBaseName(name) == base
            && (extension == QLatin1String(".tif") || extension == QLatin1String(".tiff")
                || extension == QLatin1String(".bmp")))
            return folder + name;
    }
    return {};
}

// What the loads of a part's entries learn about the files they try: up to
// 65,535 entries may name one file, which is opened once.
class CPageImageProbe {
public:
    // The file's page count; -1 for a file that does not open.
    int PageCount(const QString& path)
    {
        const auto found = m_pageCounts.find(path);
        if (found != m_pageCounts.end())
            return found->second;
        const std::unique_ptr<CPageImageFile> file = CPageImageFile::Open(path);
        return m_pageCounts[path] = file != nullptr ? file->GetPageCount() : -1;
    }
    // The folder's image file named like the score file, searched once.
    const QString& NamedLikeScore(const QString& folder, const CString& scoreFilePath)
    {
        if (!m_searchedNamedLikeScore)
            m_namedLikeScore = FindPageImageNamedLikeScore(folder, scoreFilePath);
        m_searchedNamedLikeScore = true;
        return m_namedLikeScore;
    }

private:
    std::map<QString, int> m_pageCounts;
    bool m_searchedNamedLikeScore = false;
    QString m_namedLikeScore;
};

// Finds the entry's file and checks that it has the entry's page (see
// CPart::LoadPageImage).
bool FindPageImage(SPageImageRef& image, const CString& documentFolder, const CString& scoreFilePath,
                   CPageImageProbe& probe)
{
    image.loaded = false;
    image.pageCount = -1;
    image.file.clear();
    if (image.path.IsEmpty())
        return false;

    const QString folder = PageImageFolder(documentFolder);
    // A relative path names a file inside the document folder; without a
    // folder it names none (never one of the working folder).
    QString path = CleanStoredPageImagePath(image.path);
    if (QFileInfo(path).isRelative()) {
        const QString inside = QDir::cleanPath(path);
        const bool climbsOut = inside == QLatin1String("..") || inside.startsWith(QLatin1String("../"));
        path = folder.isEmpty() || climbsOut ? QString() : folder + inside;
    }
    int pageCount = path.isEmpty() ? -1 : probe.PageCount(path);
    if (pageCount < 0 && !folder.isEmpty()) {
        const QString name = PageImageFileName(CleanStoredPageImagePath(image.path));
        path = IsPlainPageImageFileName(name) ? folder + name : QString();
        pageCount = path.isEmpty() ? -1 : probe.PageCount(path);
        if (pageCount < 0) {
            path = probe.NamedLikeScore(folder, scoreFilePath);
            pageCount = path.isEmpty() ? -1 : probe.PageCount(path);
        }
        if (pageCount >= 0)
            image.path = CString(path);
    }
    if (pageCount < 0)
        return false;
    image.pageCount = pageCount;
    if (image.pageInFile >= pageCount)
        return false;
    image.file = path;
    image.loaded = true;
    return true;
}

} // namespace

bool CPart::AllPageImagesLoaded() const
{
    return std::all_of(m_pageImages.begin(), m_pageImages.end(),
                       [](const SPageImageRef& image) { return image.path.IsEmpty() || image.loaded; });
}

bool CPart::GetPageImage(int index, CString& path, int& pageInFile) const
{
    if (index < 0 || index >= static_cast<int>(m_pageImages.size()))
        return false;
    const SPageImageRef& image = m_pageImages[static_cast<std::size_t>(index)];
    if (image.path.IsEmpty())
        return false;
    path = image.path;
    pageInFile = image.pageInFile;
    return true;
}

void CPart::SetPageImage(int index, const CString& path, int pageInFile, const CString& documentFolder,
                         const CString& scoreFilePath)
{
    if (index < 0)
        return;
    SPageImageRef image;
    if (!path.IsEmpty()) {
        image.path = path;
        image.pageInFile = std::max(pageInFile, 0);
    }
    SetPageImageRef(index, image);
    if (!path.IsEmpty())
        LoadPageImage(index, documentFolder, scoreFilePath);
}

bool CPart::LoadPageImage(int index, const CString& documentFolder, const CString& scoreFilePath)
{
    if (index < 0 || index >= static_cast<int>(m_pageImages.size()))
        return false;
    CPageImageProbe probe;
    return FindPageImage(m_pageImages[static_cast<std::size_t>(index)], documentFolder, scoreFilePath, probe);
}

void CPart::LoadPageImages(const CString& scoreFilePath)
{
    const QString path = CleanStoredPageImagePath(scoreFilePath);
    const CString folder(path.left(path.lastIndexOf(QLatin1Char('/')) + 1));
    CPageImageProbe probe;
    for (SPageImageRef& image : m_pageImages) {
        if (!image.path.IsEmpty())
            FindPageImage(image, folder, scoreFilePath, probe);
    }
}

void CPart::AssociatePageImages(int firstPage, int lastPage, const CString& file, int firstImagePage,
                                const CString& scoreFilePath)
{
    if (firstPage < 0 || lastPage < firstPage)
        return;
    const QString path = CleanStoredPageImagePath(scoreFilePath);
    const CString folder(path.left(path.lastIndexOf(QLatin1Char('/')) + 1));
    for (int page = firstPage; page <= lastPage; ++page)
        SetPageImage(page, file, firstImagePage + (page - firstPage), folder, scoreFilePath);
}

bool CPart::RelinkPageImages(IProgress* progress)
{
    std::map<QString, std::vector<QString>> wanted;
    for (const SPageImageRef& image : m_pageImages) {
        if (!image.path.IsEmpty() && !image.loaded)
            wanted[PageImageBaseName(CleanStoredPageImagePath(image.path))];
    }
    wanted.erase(QString());

    // Breadth first from the home folder; symbolic links are neither
    // followed nor taken, so a loop of links ends the walk as well.
    std::deque<std::pair<QString, int>> folders{ { QDir::homePath(), 0 } };
    int visited = 0;
    while (!wanted.empty() && !folders.empty() && visited < kMaxRelinkEntries) {
        if (progress != nullptr && progress->IsCancelled())
            return false;
        const auto [folder, depth] = folders.front();
        folders.pop_front();
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (++visited > kMaxRelinkEntries)
                break;
            if (entry.isSymLink())
                continue;
            if (entry.isDir()) {
                if (depth < kMaxRelinkDepth)
                    folders.emplace_back(entry.filePath(), depth + 1);
            } else if (entry.isFile()) {
                const auto found = wanted.find(PageImageBaseName(entry.fileName()));
                if (found != wanted.end())
                    found->second.push_back(entry.filePath());
            }
        }
    }
    if (progress != nullptr && progress->IsCancelled())
        return false;

    for (std::size_t index = 0; index < m_pageImages.size(); ++index) {
        SPageImageRef& image = m_pageImages[index];
        if (image.path.IsEmpty() || image.loaded)
            continue;
        const auto found = wanted.find(PageImageBaseName(CleanStoredPageImagePath(image.path)));
        if (found == wanted.end())
            continue;
        const CString original = image.path;
        for (const QString& candidate : found->second) {
            image.path = CString(candidate);
            if (LoadPageImage(static_cast<int>(index), CString(), CString()))
                break;
        }
        // A relink that finds nothing usable keeps the stored path.
        if (!image.loaded)
            image.path = original;
    }
    return AllPageImagesLoaded();
}

CPageImageStore& CPart::GetPageImageStore() const
{
    if (m_pScore != nullptr)
        return m_pScore->GetPageImageStore();
    if (m_pOwnImageStore == nullptr)
        m_pOwnImageStore = std::make_unique<CPageImageStore>();
    return *m_pOwnImageStore;
}

const SDecodedPageImage* CPart::GetDecodedPageImage(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_pageImages.size()))
        return nullptr;
    const SPageImageRef& image = m_pageImages[static_cast<std::size_t>(index)];
    return image.loaded ? GetPageImageStore().GetPage(image.file, image.pageInFile) : nullptr;
}

double CPart::GetPageImageScale(int index, int pageWidth, int pageHeight) const
{
    const SDecodedPageImage* image = GetDecodedPageImage(index);
    if (image == nullptr || image->resolution <= 0.0)
        return 0.0;
    double scale = kPageImageUnitsPerInch / image->resolution;
    if (image->resolution < kPageImageFitBelowDpi) {
        const double imageWidth = image->bits.width() / image->resolution;
        const double imageHeight = image->bits.height() / image->resolution;
        scale *= std::min(pageWidth / kPageImageUnitsPerInch / imageWidth,
                          pageHeight / kPageImageUnitsPerInch / imageHeight);
    }
    return scale;
}

QImage CPart::MakePageImageBitmap(int index, int pageWidth, int pageHeight, int zoom, int deviceDpi,
                                  CString& message) const
{
    const double scale = GetPageImageScale(index, pageWidth, pageHeight);
    if (scale <= 0.0) {
        CString path;
        int page = 0;
        if (index >= 0 && index < static_cast<int>(m_pageImages.size())) {
            path = m_pageImages[static_cast<std::size_t>(index)].path;
            page = m_pageImages[static_cast<std::size_t>(index)].pageInFile;
        }
        message.Format(kImageNotFoundString, path, page + 1);
        return {};
    }
    const QImage& bits = GetDecodedPageImage(index)->bits;
    const double factor = scale * zoom / 100.0 * deviceDpi / kPageImageUnitsPerInch;
    const double width = std::round(bits.width() * factor);
    const double height = std::round(bits.height() * factor);
    if (!(width >= 1.0 && height >= 1.0 && width <= CPageImageStore::kMaxPageSide
          && height <= CPageImageStore::kMaxPageSide))
        return {};
    return bits.scaled(static_cast<int>(width), static_cast<int>(height), Qt::IgnoreAspectRatio,
                       Qt::FastTransformation);
}

void CPart::FillPageImageList(CListCtrl& list, int pageCount) const
{
    // The rows go below those already listed, so that a score lists its
    // parts one after the other.
    const int first = list.GetItemCount();
    int row = first;
    for (const SPageImageRef& image : m_pageImages) {
        list.InsertItem(row, image.path);
        if (!image.path.IsEmpty()) {
            CString page;
            page.Format("%i", image.pageInFile + 1);
            CString count;
            count.Format("%i", image.pageCount);
            list.SetItemText(row, 1, page);
            list.SetItemText(row, 2, count);
        }
        ++row;
    }
    for (; row < first + pageCount; ++row)
        list.InsertItem(row, "");
}

} // namespace ov
