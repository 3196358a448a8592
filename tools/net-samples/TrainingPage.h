#pragma once

// CTrainingPage: a grey page (paper 255, ink 0) on which the sample
// generator draws staves and symbols, with the truth of every symbol drawn:
// its class code, its box in pixels, the staff it belongs to with that
// staff's spacing S, height H and line ys, and the source it came from.
// Drawing is headless (QPainter on a QImage); any thread that owns the page.

#include <QImage>
#include <QRect>

#include <cstdint>
#include <vector>

class QPainterPath;

namespace ov::samples {

// Where a symbol came from; stored with each sample.
enum class ESampleSource : std::uint8_t {
    Font = 0, // a glyph of a font file
    Drawn = 1, // a shape drawn in code
    Rendered = 2, // a page the program drew from generated MusicXML
    Negative = 3, // other ink cut by a network's rule
};

// The five lines of a staff. The lines run from left to right; line i's
// centre lies at lineYs[i] at the left end, tilts by `skew` pixels per pixel
// and bows by `bend` pixels at the middle (a parabola, 0 at both ends).
struct TrainingStaff {
    double left = 0;
    double right = 0;
    double spacing = 0; // S: distance of neighbouring line centres, pixels
    double thickness = 1; // line thickness, pixels
    double skew = 0;
    double bend = 0;
    std::vector<double> lineYs; // top line first

    // The centre y of line `line` (0 the top line) at column x.
    double LineY(int line, double x) const;
    // H: the distance from the top line's centre to the bottom line's.
    double Height() const { return spacing * (static_cast<double>(lineYs.size()) - 1); }
};

// Truth codes of ink that belongs to no class of a network (what the
// networks' class 171 answers), by what it is: a network's recipe draws its
// negatives from some of them.
constexpr int kInkBarline = 1001; // a barline stroke
constexpr int kInkBeam = 1002;
constexpr int kInkLedger = 1003;
constexpr int kInkBracket = 1004; // a bracket or brace
constexpr int kInkSmall = 1005; // a small (grace or cue) head or accidental
constexpr int kInkEmptyStaff = 1006; // a place of a staff where nothing is drawn
constexpr int kInkClef = 1007;
constexpr int kInkMark = 1008; // a word, letter, digit, dynamic or rest among marks
// Whether the truth code is one of these.
inline bool IsOtherInk(int code) { return code > 1000; }

struct TrainingSymbol {
    int code = 0; // class code, or one of the other-ink codes above
    QRect box; // pixels, the ink of the symbol
    QRect related; // the box of the symbol it goes with (a flag's stem, a stem's flags); empty for none
    int freeEnd = 0; // a stem's (and its flags') end away from its heads: -1 the top, 1 the bottom, 0 not known
    int staff = -1; // index into the page's staves; -1 for none
    ESampleSource source = ESampleSource::Font;
    int design = -1; // font design index of the source list; -1 for none
};

class CTrainingPage {
public:
    // A white page of width x height pixels (both at least 1).
    CTrainingPage(int width, int height);

    const QImage& Image() const { return m_image; }
    QImage& Image() { return m_image; }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }

    // Draws a staff of five lines and answers its index.
    int AddStaff(const TrainingStaff& staff);
    // Records a staff already on the page (drawn by the program) and
    // answers its index.
    int RecordStaff(const TrainingStaff& staff);
    const std::vector<TrainingStaff>& Staves() const { return m_staves; }

    // Fills the path (page pixels) in ink, antialiased, and answers the box
    // of the pixels it darkened; an empty box when it darkened none.
    QRect FillPath(const QPainterPath& path, int grey = 0);
    // Strokes the path with a round pen of the width, as FillPath.
    QRect StrokePath(const QPainterPath& path, double width, int grey = 0);

    void AddSymbol(const TrainingSymbol& symbol) { m_symbols.push_back(symbol); }
    const std::vector<TrainingSymbol>& Symbols() const { return m_symbols; }
    std::vector<TrainingSymbol>& Symbols() { return m_symbols; }

    // The box of the pixels darker than `threshold` inside the rectangle
    // (clipped to the page); empty when there are none.
    QRect InkBox(const QRect& within, int threshold = 128) const;
    // The share (0..1) of the rectangle's pixels darker than `threshold`.
    double DarkShare(const QRect& rect, int threshold = 128) const;

private:
    QRect DrawInk(const QPainterPath& path, double strokeWidth, int grey);

    QImage m_image;
    std::vector<TrainingStaff> m_staves;
    std::vector<TrainingSymbol> m_symbols;
};

} // namespace ov::samples
