#include "manuals/ManualPdf.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtGui/QFont>
#include <QtGui/QPageSize>
#include <QtGui/QPdfWriter>
#include <QtGui/QTextDocument>

namespace ov {

namespace {

// The text font the program shows its own texts in (its sans-serif
// substitute), in points.
constexpr char kFontFamily[] = "Liberation Sans";
constexpr int kFontPoints = 10;
constexpr int kResolutionDpi = 300;
// The page's own margin; the text document prints inside a margin of 2 cm
// of its own (with the page number in the lower one).
constexpr double kMarginMm = 2.0;

void UseManualFont(QTextDocument& document)
{
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPointSize(kFontPoints);
    document.setDefaultFont(font);
}

} // namespace

void SetManualMarkdown(QTextDocument& document, const QString& markdown)
{
    UseManualFont(document);
    document.setMarkdown(markdown);
}

void SetManualHtml(QTextDocument& document, const QString& html)
{
    UseManualFont(document);
    document.setHtml(html);
}

bool WriteManualPdf(QTextDocument& document, const QString& title, const QString& path,
                    QPageLayout::Orientation orientation, QString& error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error = QStringLiteral("cannot make the folder of %1").arg(path);
        return false;
    }
    // Written beside the file and renamed over it, so that a failed run
    // leaves no half-written manual for the build to take as made.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Orvella 4"));
        writer.setResolution(kResolutionDpi);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation,
                                         QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                         QPageLayout::Millimeter));
        document.print(&writer);
    }
    if (!file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace ov
