// CPart: the scanned page images behind the part's pages: loading with the
// folder fallbacks, relinking from the home folder, the image scale, the
// preview bitmap and the association list.

#include "Score/Parts/Part.h"

#include "Mac/MacMFC/Controls/ListCtrl.h"
#include "Score/Parts/PageImageFile.h"
#include "Score/Progress.h"
#include "Score/ScoreLogging.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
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

// The page as 1-bit pixels whose set bits are ink (dark pixels, threshold
// 128).
QImage MakeInkBits(const QImage& page)
{
    QImage bits = page.convertToFormat(QImage::Format_Grayscale8)
                      .convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
    QVector<QRgb> colours = bits.colorTable();
    if (colours.size() == 2 && qGray(colours[1]) > qGray(colours[0])) {
        bits.invertPixels();
        std::swap(colours[0], colours[1]);
        bits.setColorTable(colours);
    }
    return bits;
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
    SPageImageRef& image = m_pageImages[static_cast<std::size_t>(index)];
    image.loaded = false;
    image.pageCount = -1;
    image.bits = QImage();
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
    std::unique_ptr<CPageImageFile> file = path.isEmpty() ? nullptr : CPageImageFile::Open(path);
    QString adopted;
    if (file == nullptr && !folder.isEmpty()) {
        const QString name = PageImageFileName(CleanStoredPageImagePath(image.path));
        if (IsPlainPageImageFileName(name)) {
            adopted = folder + name;
            file = CPageImageFile::Open(adopted);
        }
        if (file == nullptr) {
            adopted = FindPageImageNamedLikeScore(folder, scoreFilePath);
            file = adopted.isEmpty() ? nullptr : CPageImageFile::Open(adopted);
        }
    }
    if (file == nullptr)
        return false;
    if (!adopted.isEmpty())
        image.path = CString(adopted);

    image.pageCount = file->GetPageCount();
    if (image.pageInFile >= image.pageCount)
        return false;
    double dotsPerInch = 0.0;
    const QImage page = file->ReadPage(image.pageInFile, kMaxPageImageSide, kMaxPageImagePixels, dotsPerInch);
    if (page.isNull()) {
        qCWarning(lcScore) << "page" << image.pageInFile << "of" << path << "cannot be read";
        return false;
    }
    // A page that gives no resolution is taken at the default 300 dpi.
    image.resolution = dotsPerInch > 0.0 ? dotsPerInch : 300.0;
    image.bits = MakeInkBits(page);
    image.loaded = !image.bits.isNull();
    return image.loaded;
}

void CPart::LoadPageImages(const CString& scoreFilePath)
{
    const QString path = CleanStoredPageImagePath(scoreFilePath);
    const CString folder(path.left(path.lastIndexOf(QLatin1Char('/')) + 1));
    for (std::size_t index = 0; index < m_pageImages.size(); ++index) {
        if (!m_pageImages[index].path.IsEmpty())
            LoadPageImage(static_cast<int>(index), folder, scoreFilePath);
    }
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

double CPart::GetPageImageScale(int index, int pageWidth, int pageHeight) const
{
    if (index < 0 || index >= static_cast<int>(m_pageImages.size()))
        return 0.0;
    const SPageImageRef& image = m_pageImages[static_cast<std::size_t>(index)];
    if (!image.loaded || image.resolution <= 0.0)
        return 0.0;
    double scale = kPageImageUnitsPerInch / image.resolution;
    if (image.resolution < kPageImageFitBelowDpi) {
        const double imageWidth = image.bits.width() / image.resolution;
        const double imageHeight = image.bits.height() / image.resolution;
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
    const QImage& bits = m_pageImages[static_cast<std::size_t>(index)].bits;
    const double factor = scale * zoom / 100.0 * deviceDpi / kPageImageUnitsPerInch;
    const double width = std::round(bits.width() * factor);
    const double height = std::round(bits.height() * factor);
    if (!(width >= 1.0 && height >= 1.0 && width <= kMaxPageImageSide && height <= kMaxPageImageSide))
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
