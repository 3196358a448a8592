#include "net-samples/SampleFraming.h"

#include "net-samples/SymbolGluePage.h"
#include "net-samples/TrainingPage.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace ov::samples {

namespace {

constexpr int kWholeHead = 97;
constexpr int kHollowHead = 169;
constexpr int kFilledHead = 170;
constexpr int kStem = 191;
constexpr int kFirstFlags = 202;
constexpr int kLastFlags = 206;
constexpr int kTieBelow = 207;
constexpr int kTieAbove = 208;
constexpr int kFirstRest = 112;
constexpr int kLastRest = 119;
constexpr int kFirstAccidental = 120;
constexpr int kLastAccidental = 124;
constexpr int kBlockRest = 112;
constexpr int kQuarterRest = 114;
constexpr int kThirtySecondRest = 117;
constexpr int kBlockRestClass = 194;
constexpr int kFirstRestForm = 195;
constexpr int kLastRestForm = 200;
constexpr int kNotARestForm = 196;
constexpr int kDot = 15;
constexpr int kTrillSign = 201;
constexpr int kPedalMark = 158;
constexpr int kPedalStar = 159;
constexpr int kOneBarRepeat = 193;
constexpr int kCommonTime = 125;
constexpr int kCutTime = 126;
constexpr int kFirstFingering = 18;
constexpr int kLastFingering = 22;
// Time-signature numbers 2 to 9 and 12.
constexpr int kFirstTimeNumber = 173;
constexpr int kLastTimeDigit = 180;
constexpr int kTimeTwelve = 183;

const std::map<QString, EFraming>& FramingWords()
{
    static const std::map<QString, EFraming> words {
        { "tight", EFraming::Tight },
        { "stem-middle", EFraming::StemMiddle },
        { "notehead", EFraming::Notehead },
        { "solid-head", EFraming::SolidHead },
        { "stem-note-line", EFraming::StemNoteLine },
        { "stem-note-space", EFraming::StemNoteSpace },
        { "whole-line", EFraming::WholeLine },
        { "whole-space", EFraming::WholeSpace },
        { "whole", EFraming::Whole },
        { "flag", EFraming::Flag },
        { "short-tie", EFraming::ShortTie },
        { "rest", EFraming::Rest },
        { "dot", EFraming::Dot },
        { "trill", EFraming::Trill },
        { "pedal", EFraming::Pedal },
        { "simile", EFraming::Simile },
        { "semicircle", EFraming::Semicircle },
        { "fingering", EFraming::Fingering },
        { "time-number", EFraming::TimeNumber },
        { "text-object", EFraming::TextObject },
        { "symbol", EFraming::Symbol },
    };
    return words;
}

bool IsHead(int code)
{
    return code == kHollowHead || code == kFilledHead;
}

bool IsRest(int code)
{
    return code >= kFirstRest && code <= kLastRest;
}

// Whether the symbol's centre lies on a staff line (else in a space).
bool OnLine(const QRect& box, int s, double topLineY)
{
    const double centre = (box.top() + box.bottom()) / 2.0;
    const long step = std::lround((centre - topLineY) / (std::max(1, s) / 2.0));
    return step % 2 == 0;
}

// Whether the glue sends a component of the box to the network: more than
// half a staff space both ways, narrower than 5.5 and lower than 10 staff
// spaces.
bool GlueSizeFits(const QRect& box, int s)
{
    const int half = s / 2;
    return half < box.height() && half < box.width() && box.width() < 11 * s / 2 && box.height() < 10 * s;
}

// The musical-symbol network's class of a symbol: a key-signature
// accidental at its recogniser's box, else the symbol's own class or the
// catch-all family of its shape, when the glue would send it.
int SymbolLabel(const TrainingSymbol& symbol, int s)
{
    const int code = symbol.code;
    if (!symbol.related.isEmpty())
        return code >= kFirstAccidental && code <= kFirstAccidental + 2 ? code : kNoLabel;
    int label = code;
    if (IsHead(code))
        label = kGlueHeads;
    else if (code == kInkClef)
        label = kGlueClefs;
    else if (code == kInkBeam || (code >= kFirstFlags && code <= kLastFlags))
        label = kGlueBeamsStems;
    else if (code == kInkBracket)
        label = kGlueBrackets;
    else if (IsOtherInk(code) || code == kStem)
        return kNoLabel;
    return GlueSizeFits(symbol.box, s) ? label : kNoLabel;
}

// The network's answer before the recipe's classes are consulted.
int RuleLabel(EFraming framing, const TrainingSymbol& symbol, int s, double topLineY, bool hasReject)
{
    const int code = symbol.code;
    switch (framing) {
    case EFraming::Tight:
        if (IsOtherInk(code))
            return hasReject && code != kInkEmptyStaff ? kRejectCode : kNoLabel;
        return code;
    case EFraming::StemMiddle:
        if (code == kStem)
            return kStem;
        // Barline strokes and brackets, not the repeat dots.
        return (code == kInkBarline || code == kInkBracket) && symbol.box.height() >= 2 * s ? kRejectCode : kNoLabel;
    case EFraming::Notehead:
        if (IsHead(code))
            return code;
        return IsRest(code) || code == kStem || code == kInkBeam || code == kInkEmptyStaff
                       || (code >= kFirstAccidental && code <= kLastAccidental) || (code >= kFirstFlags && code <= kLastFlags)
                   ? kRejectCode
                   : kNoLabel;
    case EFraming::SolidHead:
        if (IsHead(code))
            return code;
        return code == kStem || code == kInkEmptyStaff || code == kInkBeam ? kRejectCode : kNoLabel;
    case EFraming::StemNoteLine:
    case EFraming::StemNoteSpace: {
        const bool wanted = OnLine(symbol.box, s, topLineY) == (framing == EFraming::StemNoteLine);
        if (IsHead(code))
            return wanted ? kHollowHead : kNoLabel;
        if (code == kInkEmptyStaff)
            return wanted ? kRejectCode : kNoLabel;
        return code == kStem ? kRejectCode : kNoLabel;
    }
    case EFraming::WholeLine:
    case EFraming::WholeSpace:
    case EFraming::Whole: {
        const bool wanted = framing == EFraming::Whole || OnLine(symbol.box, s, topLineY) == (framing == EFraming::WholeLine);
        if (code == kWholeHead)
            return wanted ? kWholeHead : kNoLabel;
        if (code == kHollowHead || code == kInkEmptyStaff)
            return wanted ? kRejectCode : kNoLabel;
        return IsRest(code) ? kRejectCode : kNoLabel;
    }
    case EFraming::Flag:
        if (code >= kFirstFlags && code <= kLastFlags)
            return code;
        if (code == kStem)
            return symbol.related.isEmpty() ? kRejectCode : kNoLabel;
        return code == kInkBeam || code == kTieBelow || code == kTieAbove ? kRejectCode : kNoLabel;
    case EFraming::ShortTie:
        if (code == kTieBelow || code == kTieAbove) {
            // The search never asks about strokes wider than the staff
            // height; arcs a little wider look like short ties in its
            // square and teach nothing either way.
            if (symbol.box.width() <= kShortTieSpaces * s)
                return code;
            return symbol.box.width() >= kLongArcSpaces * s ? kRejectCode : kNoLabel;
        }
        return code == kInkBeam ? kRejectCode : kNoLabel;
    case EFraming::Rest:
        if (code == kBlockRest)
            return kBlockRestClass;
        if ((code >= kQuarterRest && code <= kThirtySecondRest) || (code >= kFirstRestForm && code <= kLastRestForm && code != kNotARestForm))
            return code;
        return code == kWholeHead || IsHead(code) || (code >= kFirstAccidental && code <= kLastAccidental)
                       || (code >= kFirstFlags && code <= kLastFlags) || code == kInkClef || code == kInkBeam
                   ? kRejectCode
                   : kNoLabel;
    case EFraming::Dot:
        if (code == kDot)
            return kDot;
        return IsHead(code) || (code >= kFirstAccidental && code <= kLastAccidental) || code == kInkSmall
                       || code == kInkLedger || code == kInkEmptyStaff || code == kInkMark
                   ? kRejectCode
                   : kNoLabel;
    case EFraming::Trill:
        return code == kTrillSign ? kTrillSign : code == kInkMark || code == kPedalMark || code == kPedalStar ? kRejectCode : kNoLabel;
    case EFraming::Pedal:
        if (code == kPedalMark || code == kPedalStar)
            return code;
        return code == kInkMark || code == kTrillSign ? kRejectCode : kNoLabel;
    case EFraming::Simile:
        return code == kOneBarRepeat ? code : code == kInkMark ? kRejectCode : kNoLabel;
    case EFraming::Semicircle:
        return code == kCommonTime || code == kCutTime ? code : code == kInkMark ? kRejectCode : kNoLabel;
    case EFraming::Fingering:
        return code >= kFirstFingering && code <= kLastFingering ? code : code == kInkMark ? kRejectCode : kNoLabel;
    case EFraming::TimeNumber:
        if ((code >= kFirstTimeNumber && code <= kLastTimeDigit) || code == kTimeTwelve)
            return code;
        return code == kInkMark && !symbol.related.isEmpty() ? kRejectCode : kNoLabel;
    case EFraming::TextObject:
        return IsOtherInk(code) ? kNoLabel : code;
    case EFraming::Symbol:
        return SymbolLabel(symbol, s);
    }
    return kNoLabel;
}

QRect Square(int left, int top, int side)
{
    return QRect(left, top, side, side);
}

} // namespace

bool ParseFraming(const QString& word, EFraming& framing)
{
    const auto found = FramingWords().find(word);
    if (found == FramingWords().end())
        return false;
    framing = found->second;
    return true;
}

bool FramingWantsEmptyStaff(EFraming framing)
{
    return framing != EFraming::Tight && framing != EFraming::StemMiddle && framing != EFraming::Flag
           && framing != EFraming::ShortTie && framing != EFraming::Rest && framing != EFraming::Simile
           && framing != EFraming::Semicircle && framing != EFraming::TimeNumber && framing != EFraming::TextObject
           && framing != EFraming::Symbol && !FramingOnInkBox(framing);
}

bool FramingOnInkBox(EFraming framing)
{
    return framing == EFraming::Tight || framing == EFraming::Trill || framing == EFraming::Pedal || framing == EFraming::Fingering;
}

bool FramingHidesAnswer(EFraming framing, const QRect& rect, const std::vector<QRect>& answered)
{
    if (framing != EFraming::Flag)
        return false;
    return std::any_of(answered.begin(), answered.end(), [&rect](const QRect& box) { return rect.contains(box.center()); });
}

int FramingLabel(EFraming framing, const TrainingSymbol& symbol, int s, double topLineY, const std::vector<int>& codes)
{
    if (framing == EFraming::TextObject && symbol.code == kNoClassCode)
        return kNoClassCode;
    const bool hasReject = std::find(codes.begin(), codes.end(), kRejectCode) != codes.end();
    const int label = RuleLabel(framing, symbol, s, topLineY, hasReject);
    return std::find(codes.begin(), codes.end(), label) != codes.end() ? label : kNoLabel;
}

QRect FramingRect(EFraming framing, const QRect& box, const QRect& related, int s, int h, const TrainingSymbol& symbol)
{
    const int x = box.x();
    const int y = box.y();
    const int width = box.width();
    const int height = box.height();
    const int centreX = (2 * x + width - 1) / 2;
    const int centreY = (2 * y + height - 1) / 2;
    switch (framing) {
    case EFraming::Tight:
    case EFraming::TextObject:
        return box;
    case EFraming::Symbol:
        return related.isEmpty() ? box : related;
    case EFraming::StemMiddle: {
        const int d = 3 * s;
        return Square(centreX - d / 2, centreY - d / 2, d);
    }
    case EFraming::Notehead:
    case EFraming::StemNoteLine:
    case EFraming::StemNoteSpace: {
        const int side = 2 * (3 * s / 2);
        return Square((2 * x - 1 + width) / 2 - side / 2, (2 * y - 1 + height) / 2 - side / 2, side);
    }
    case EFraming::SolidHead: {
        const int side = 3 * s + 1;
        return Square(centreX - side / 2, centreY - side / 2, side);
    }
    case EFraming::WholeLine:
    case EFraming::WholeSpace:
    case EFraming::Whole: {
        const int a = 3 * s / 2;
        return Square(centreX - a, centreY - a, 2 * a);
    }
    case EFraming::Flag: {
        if (symbol.code == kStem) {
            // A flagless stem's free end, where the counter would look; the
            // upper or the lower by the box when the end is not known.
            const bool top = symbol.freeEnd != 0 ? symbol.freeEnd < 0 : (x + y) % 2 == 0;
            const int endY = top ? y + s / 2 : y + height - 1 - s / 2;
            return Square(centreX - h / 2, endY - h / 2, h);
        }
        const int stemX = related.isEmpty() ? x : (2 * related.x() + related.width() - 1) / 2;
        // The counter centres its square on the strokes it traced from
        // their widest rows towards the heads, so up to a space nearer the
        // heads than the flags' middle (a quarter of a space the other way
        // now and then); the sample's own place picks how far.
        // A stack of flags can reach past the stem's other end (over the
        // head of a short stem), so the free end is taken as drawn; the
        // nearer end of the stem only when it is not known.
        const bool flagsAtTop = symbol.freeEnd != 0 ? symbol.freeEnd < 0
                                                    : related.isEmpty() || y - related.y() <= related.y() + related.height() - (y + height);
        const int towardsHeads = (x * 7 + y * 13) % (5 * s / 4 + 1) - s / 4;
        return Square(stemX - h / 2, centreY + (flagsAtTop ? towardsHeads : -towardsHeads) - h / 2, h);
    }
    case EFraming::ShortTie:
        return Square((box.left() + box.right()) / 2 - h / 2, (box.top() + box.bottom()) / 2 - h / 2, h);
    case EFraming::Rest: {
        const int f = h + 1;
        if (width < (s + 1) / 2 || width > f || height < (2 * s + 3) / 6 || height > f)
            return {};
        return Square(centreX - f / 2, centreY - f / 2, f);
    }
    case EFraming::Dot:
        return Square(centreX - h / 2, centreY - h / 2, h);
    case EFraming::Trill: {
        const int k = 2 * std::max(width, height);
        return Square((2 * x - 1 + width) / 2 - k / 2, (2 * y - 1 + height) / 2 - k / 2, k);
    }
    case EFraming::Pedal: {
        const int side = width - height < 1 ? height : width;
        const int left = width - height < 1 ? x + (width - height) / 2 : x;
        const int top = width - height < 1 ? y : y - (width - height) / 2;
        const int grow = side / 8;
        return Square(left - grow, top - grow, side + 2 * grow);
    }
    case EFraming::Simile: {
        // The staff's top and bottom line at the sign's middle column.
        const int top = related.isEmpty() ? centreY - h / 2 : related.top();
        const int bottom = related.isEmpty() ? top + h : related.bottom();
        const int side = bottom - top + 1;
        return Square(centreX - side / 2, centreY - side / 2, side);
    }
    case EFraming::Semicircle: {
        // Made to span the staff: square on the lines when narrower than
        // they are apart, else as tall as wide around them.
        const int top = related.isEmpty() ? centreY - h / 2 : related.top();
        const int lines = related.isEmpty() ? h : related.bottom() - related.top();
        if (width < lines)
            return Square(x - (lines - width) / 2, top, lines);
        return Square(x, top - (width - lines) / 2, width);
    }
    case EFraming::TimeNumber: {
        // The stack's columns grown by u; from the stack's top (the top line
        // or the ink above it) to the middle line for the upper number, from
        // the middle line to the stack's bottom for the lower one.
        if (related.isEmpty())
            return {};
        const int u = (s + 1) / 4;
        const int middle = (related.top() + related.bottom()) / 2;
        if (centreY < middle)
            return QRect(QPoint(related.left() - u, std::min(related.top(), y) - u), QPoint(related.right() + u, middle + u));
        return QRect(QPoint(related.left() - u, middle - u), QPoint(related.right() + u, std::max(related.bottom(), box.bottom()) + u));
    }
    case EFraming::Fingering: {
        // The check never asks about a box wider than high.
        if (width > height)
            return {};
        const int side = (6 * std::max(width, height) + 2) / 4;
        return Square(centreX - side / 2, centreY - side / 2, side);
    }
    }
    return box;
}

} // namespace ov::samples
