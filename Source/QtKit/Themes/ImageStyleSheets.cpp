/*
 * Builds Qt style sheets as text, one rule per picture. The public functions choose which rules to
 * write and in what order, and the helpers fill a rule's template with a selector and with the
 * path found for the bitmap id. An id of 0 drops an optional rule, except for slider pages, which
 * are collapsed instead. No state is kept between calls, so the caller has to apply the returned
 * sheet itself.
 */
#include "QtKit/Themes/ImageStyleSheets.h"

#include "Mac/MacMFC/GDI/Bitmap.h"
#include "Mac/MacMFC/GDI/BitmapResources.h"

#include <QtCore/QString>

namespace ov {

namespace {

// %1 takes the state selector with its colon, %2 the picture's path.
constexpr char kImageCheckBoxRule[] = "QCheckBox::indicator%1 { image: url(%2); subcontrol-position: center; }";
constexpr char kImageToolButtonRule[] = "QToolButton%1 { border: none; image: url(%2) top center no-repeat;}\n";
constexpr char kImageSliderHandleSize[] = "width: %1; height: %2;";

QString ImageSheetPath(UINT nBitmapId)
{
    const char* path = FindBitmapResourcePath(nBitmapId, kBitmapResourceKind);
    return path != nullptr ? QString::fromUtf8(path) : QString();
}

QString ImageSheetRule(const char* rule, const char* state, UINT nBitmapId)
{
    // Each arg() call fills the lowest-numbered marker left, so the state must be given before the
    // path.
    return QString::fromLatin1(rule).arg(QLatin1String(state)).arg(ImageSheetPath(nBitmapId));
}

QLatin1String SliderOrientationWord(int nHorizontal)
{
    return QLatin1String(nHorizontal != 0 ? "horizontal" : "vertical");
}

// The orientation word is joined in before the markers are filled. For nHorizontal 1 and part
// "::groove" the selector becomes "QSlider::groove:horizontal"; extra adds further declarations
// after the image.
QString SliderPartRule(int nHorizontal, const char* part, UINT nBitmapId, const QString& extra)
{
    return (QLatin1String("QSlider%1:") + SliderOrientationWord(nHorizontal) +
            QLatin1String(" { image: url(%2) top center no-repeat; %3 }\n"))
        .arg(QLatin1String(part))
        .arg(ImageSheetPath(nBitmapId))
        .arg(extra);
}

// For nHorizontal 1 and "::add-page" this gives "QSlider::add-page:horizontal { width: 0px; }",
// which collapses the page along the slider's direction.
QString SliderEmptyPartRule(int nHorizontal, const char* part)
{
    return (QLatin1String("QSlider%1:") + SliderOrientationWord(nHorizontal) + QLatin1String(" { ") +
            QLatin1String(nHorizontal != 0 ? "width" : "height") + QLatin1String(": 0px; }\n"))
        .arg(QLatin1String(part));
}

QString SliderPageRule(int nHorizontal, const char* part, UINT nBitmapId)
{
    return nBitmapId != 0 ? SliderPartRule(nHorizontal, part, nBitmapId, QString())
                          : SliderEmptyPartRule(nHorizontal, part);
}

QString SliderHandleStateRule(int nHorizontal, const char* state, UINT nBitmapId)
{
    return (QLatin1String("QSlider::handle:") + SliderOrientationWord(nHorizontal) +
            QLatin1String(":%1 { border: none; image: url(%2)}\n"))
        .arg(QLatin1String(state))
        .arg(ImageSheetPath(nBitmapId));
}

} // namespace

// The rules are equally specific, and in Qt style sheets the last match then wins. So hover
// replaces the unchecked picture, checked replaces hover, and disabled replaces them all;
// reordering the blocks would change what a checked box shows under the mouse.
QString CheckBoxImageStyleSheet(UINT nUncheckedId, UINT nCheckedId, UINT nHoverId, UINT nDisabledId)
{
    QString sheet = ImageSheetRule(kImageCheckBoxRule, ":unchecked", nUncheckedId);
    if (nHoverId != 0)
        sheet += ImageSheetRule(kImageCheckBoxRule, ":hover", nHoverId);
    if (nCheckedId != 0)
        sheet += ImageSheetRule(kImageCheckBoxRule, ":checked", nCheckedId);
    if (nDisabledId != 0)
        sheet += ImageSheetRule(kImageCheckBoxRule, ":disabled", nDisabledId);
    return sheet;
}

QString ToolButtonImageStyleSheet(UINT nNormalId, UINT nCheckedId, UINT nHoverId, UINT nDisabledId)
{
    QString sheet = ImageSheetRule(kImageToolButtonRule, "", nNormalId);
    if (nHoverId != 0)
        sheet += ImageSheetRule(kImageToolButtonRule, ":hover", nHoverId);
    if (nCheckedId != 0) {
        sheet += ImageSheetRule(kImageToolButtonRule, ":checked", nCheckedId);
        // Placed after the hover rule, since a button being pressed is normally under the mouse
        // too and would otherwise keep the hover picture.
        sheet += ImageSheetRule(kImageToolButtonRule, ":pressed", nCheckedId);
    }
    if (nDisabledId != 0)
        sheet += ImageSheetRule(kImageToolButtonRule, ":disabled", nDisabledId);
    return sheet;
}

QString SliderPartsImageStyleSheet(UINT nGrooveId, UINT nHandleId, UINT nAddPageId, UINT nSubPageId,
                                   int nHorizontal)
{
    QString sheet = SliderPartRule(nHorizontal, "::groove", nGrooveId, QString());
    if (nHandleId != 0) {
        // The bitmap is loaded only to read its size; without a handle picture neither the load
        // nor the rule happens.
        const CSize size = CBitmap(nHandleId, kBitmapResourceKind).GetSize();
        sheet += SliderPartRule(nHorizontal, "::handle", nHandleId,
                                QString::fromLatin1(kImageSliderHandleSize).arg(size.cx).arg(size.cy));
    }
    sheet += SliderPageRule(nHorizontal, "::add-page", nAddPageId);
    sheet += SliderPageRule(nHorizontal, "::sub-page", nSubPageId);
    return sheet;
}

// Yields an empty string when all three ids are 0, so the result can be appended to a parts sheet
// as it is.
QString SliderHandleImageStyleSheet(UINT nCheckedId, UINT nHoverId, UINT nDisabledId, int nHorizontal)
{
    QString sheet;
    if (nHoverId != 0)
        sheet += SliderHandleStateRule(nHorizontal, ":hover", nHoverId);
    if (nCheckedId != 0) {
        sheet += SliderHandleStateRule(nHorizontal, ":checked", nCheckedId);
        sheet += SliderHandleStateRule(nHorizontal, ":pressed", nCheckedId);
    }
    if (nDisabledId != 0)
        sheet += SliderHandleStateRule(nHorizontal, ":disabled", nDisabledId);
    return sheet;
}

QString SliderImageStyleSheet(UINT nGrooveId, UINT nHandleId, UINT nCheckedId, UINT nHoverId, UINT nDisabledId)
{
    constexpr int kAlwaysHorizontal = 1;
    // The two zero page ids still produce rules, giving both pages a width of 0px.
    return SliderPartsImageStyleSheet(nGrooveId, nHandleId, 0, 0, kAlwaysHorizontal) +
           SliderHandleImageStyleSheet(nCheckedId, nHoverId, nDisabledId, kAlwaysHorizontal);
}

} // namespace ov
