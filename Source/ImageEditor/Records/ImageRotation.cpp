/*
 * Turns bilevel and grey pictures into a new record, or in place through RotateImage. Rotate
 * brings the angle into range and picks a path: quarter and half turns move each pixel to an exact
 * place, zero is a plain copy, and other angles use cosine and sine. At those angles bilevel
 * pictures send their set bits forward, while grey ones look up a source pixel for each target
 * pixel. The paths create their target through CreateTurnedImage or CopyImage, and the target must
 * come in empty. The turn is also recorded in the target's transform.
 */
#include "ImageEditor/Records/ImageRotation.h"

#include "ImageEditor/ImageMessages.h"
#include "ImageEditor/Records/ImageRecord.h"

#include <array>
#include <cmath>
#include <cstring>

namespace ov {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308238;
constexpr double kPi = 3.14159265358979;
// Half of kPi, in radians as ComposeImageTransform expects; Rotate itself takes degrees.
constexpr double kQuarterTurn = 1.570796326794895;

// Byte b with its bits in reverse order.
constexpr std::array<std::uint8_t, 256> BitReversal()
{
    // Bit i moves to bit 7 - i, so 0x12 becomes 0x48.
    std::array<std::uint8_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
        unsigned reversed = 0;
        for (int i = 0; i < 8; ++i)
            reversed |= ((b >> i) & 1U) << (7 - i);
        table[b] = static_cast<std::uint8_t>(reversed);
    }
    return table;
}

// Worked out at compile time, so there is no set-up call and no shared state to guard.
constexpr std::array<std::uint8_t, 256> kBitReversal = BitReversal();

// Only adds bits, so the picture must be cleared first, and two pixels landing on the same place
// do no harm. The position is not checked; callers keep it inside the picture.
void SetBit(ImageRecord* record, int x, int y)
{
    GetImageRow(record, y)[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
}

// Needed after CreateImage, which leaves the rows uninitialised. The stride counts the padding in,
// so that is cleared too.
void ClearImage(ImageRecord* record)
{
    std::memset(record->pixels, 0, static_cast<std::size_t>(record->stride) * GetImageHeight(record));
}

// Calls visit(x, y) for every set bit of a bilevel record, skipping zero
// bytes whole.
template <typename Visit>
void ForEachSetBit(const ImageRecord* record, Visit visit)
{
    const int width = GetImageWidth(record);
    const int bytes = (width + 7) / 8;
    for (int y = 0; y < GetImageHeight(record); ++y) {
        const std::uint8_t* row = GetImageRow(record, y);
        for (int i = 0; i < bytes; ++i) {
            const unsigned byte = row[i];
            if (byte == 0)
                continue;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = 8 * i + bit;
                // The last byte may carry bits past the right edge. At width 10, byte 1 covers x =
                // 8 to 15 but only 8 and 9 are visited, so the callback gets positions inside the
                // picture only.
                if ((byte & (0x80U >> bit)) != 0 && x < width)
                    visit(x, y);
            }
        }
    }
}

// A target of the source's kind and dots per inch.
int CreateTurnedImage(ImageRecord* target, const ImageRecord* source, int width, int height)
{
    // CreateImage takes the height before the width. For grey pictures it also writes the ramp, so
    // no colour table has to be copied.
    const int status = CreateImage(target, height, width, GetImageKind(source));
    if (status != kImageOk)
        return status;
    // The two resolutions are carried over unswapped; RotateImage exchanges them after a quarter
    // turn.
    SetImageXDpi(target, GetImageXDpi(source));
    SetImageYDpi(target, GetImageYDpi(source));
    return kImageOk;
}

// Pixel (x, y) goes to map(x, y); the target is targetWidth x targetHeight.
template <typename Map>
int TurnExactly(ImageRecord* target, const ImageRecord* source, int targetWidth, int targetHeight, Map map)
{
    const int status = CreateTurnedImage(target, source, targetWidth, targetHeight);
    if (status != kImageOk)
        return status;
    const int width = GetImageWidth(source);
    const int height = GetImageHeight(source);
    if (GetImageKind(source) == kImageBilevel) {
        ClearImage(target);
        // Only black pixels are moved, since the cleared target is already white. The map must
        // keep every source pixel inside the target, because SetBit does not check.
        ForEachSetBit(source, [&](int x, int y) {
            int toX = 0;
            int toY = 0;
            map(x, y, toX, toY);
            SetBit(target, toX, toY);
        });
        return kImageOk;
    }
    // The loop writes every pixel, so what this clear settles for good is the row padding.
    ClearImage(target);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = GetImageRow(source, y);
        for (int x = 0; x < width; ++x) {
            int toX = 0;
            int toY = 0;
            map(x, y, toX, toY);
            // One byte per pixel, which holds because Rotate lets only bilevel and grey pictures
            // through.
            GetImageRow(target, toY)[toX] = row[x];
        }
    }
    return kImageOk;
}

// The bilevel half turn: each row reversed, through the bit-reversal table
// when the width is whole bytes.
int HalfTurnBilevel(ImageRecord* target, const ImageRecord* source)
{
    const int width = GetImageWidth(source);
    const int height = GetImageHeight(source);
    const int status = CreateTurnedImage(target, source, width, height);
    if (status != kImageOk)
        return status;
    ClearImage(target);
    const int bytes = (width + 7) / 8;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = GetImageRow(source, y);
        std::uint8_t* to = GetImageRow(target, height - 1 - y);
        // Without padding bits, reversing the byte order and the bits in each byte reverses the
        // row. At width 16, target byte 0 is source byte 1 with its bits reversed.
        if (width % 8 == 0) {
            for (int i = 0; i < bytes; ++i)
                to[i] = kBitReversal[from[bytes - 1 - i]];
            continue;
        }
        // With a partly used last byte, a byte-wise reversal would put the padding first, so
        // pixels move singly. At width 10, x = 0 goes to 9, which is bit 0x40 of byte 1.
        for (int x = 0; x < width; ++x) {
            if ((from[x / 8] & (0x80 >> (x % 8))) != 0) {
                const int toX = width - 1 - x;
                to[toX / 8] |= static_cast<std::uint8_t>(0x80 >> (toX % 8));
            }
        }
    }
    return kImageOk;
}

// A turn by an angle other than the quarter and half turns: its cosine and
// sine and the size of the picture that holds the whole turned source.
struct STurn {
    double c;
    double s;
    int width;
    int height;
    int targetWidth;
    int targetHeight;
};

// Gives the upright box around the turned source, rounded to whole pixels. A 100 x 50 picture at
// 45 degrees needs 35.36 + 70.71 = 106.07 each way, so 106 x 106. Sizes use absolute values, as
// cosine or sine can be negative, while the signed ones are kept for the mapping.
STurn TurnOf(const ImageRecord* source, double degrees)
{
    const double radians = degrees / kDegreesPerRadian;
    STurn turn{ std::cos(radians), std::sin(radians), GetImageWidth(source), GetImageHeight(source), 0, 0 };
    const double c = std::fabs(turn.c);
    const double s = std::fabs(turn.s);
    turn.targetWidth = static_cast<int>(turn.height * s + turn.width * c + 0.5);
    turn.targetHeight = static_cast<int>(turn.width * s + turn.height * c + 0.5);
    return turn;
}

// The transform of a turn about the centre, with the half sizes used.
void ComposeTurn(const ImageRecord* source, ImageRecord* target, const STurn& turn, double halfWidth,
                 double halfHeight, double targetHalfWidth, double targetHalfHeight, double degrees)
{
    // The move is the constant part of the forward mapping: where the source's corner (0, 0)
    // lands. For 100 x 50 at 45 degrees, with halves 50, 25, 53 and 53, that is about (-0.03,
    // 70.68).
    ComposeImageTransform(source, target, targetHalfWidth - halfWidth * turn.c - halfHeight * turn.s,
                          targetHalfHeight - halfHeight * turn.c + halfWidth * turn.s, degrees * kPi / 180.0);
}

// Bilevel pictures at any other angle: every set pixel is mapped forward.
int TurnBilevelByPoints(ImageRecord* target, const ImageRecord* source, double degrees)
{
    const STurn turn = TurnOf(source, degrees);
    if (turn.targetWidth == turn.width && turn.targetHeight == turn.height)
        return CopyImage(target, source);
    const int status = CreateTurnedImage(target, source, turn.targetWidth, turn.targetHeight);
    if (status != kImageOk)
        return status;
    ClearImage(target);
    // Halves keep their fraction here, and the same values go to ComposeTurn so that the transform
    // matches the pixels.
    const double halfWidth = turn.width / 2.0;
    const double halfHeight = turn.height / 2.0;
    const double targetHalfWidth = turn.targetWidth / 2.0;
    const double targetHalfHeight = turn.targetHeight / 2.0;
    ForEachSetBit(source, [&](int x, int y) {
        const double dx = x - halfWidth;
        const double dy = y - halfHeight;
        // Both stay within the turned picture's diagonal of the centre.
        const int toX = static_cast<int>(dx * turn.c + dy * turn.s + targetHalfWidth);
        const int toY = static_cast<int>(dy * turn.c - dx * turn.s + targetHalfHeight);
        // Rounding of the target size can push edge pixels just outside, and those are dropped. A
        // result between -1 and 0 is cut to 0 and kept: at 45 degrees, pixel (0, 0) of a 100 x 50
        // picture has toX = -0.03 and lands in column 0.
        if (toX >= 0 && toY >= 0 && toX < turn.targetWidth && toY < turn.targetHeight)
            SetBit(target, toX, toY);
    });
    ComposeTurn(source, target, turn, halfWidth, halfHeight, targetHalfWidth, targetHalfHeight, degrees);
    return kImageOk;
}

// Grey pictures at any other angle: every target pixel samples the source.
int TurnGreyBySampling(ImageRecord* target, const ImageRecord* source, double degrees)
{
    const STurn turn = TurnOf(source, degrees);
    const int status = CreateTurnedImage(target, source, turn.targetWidth, turn.targetHeight);
    if (status != kImageOk)
        return status;
    // Integer halves, unlike the bilevel path: a width of 101 gives 50, not 50.5.
    const int halfWidth = turn.width / 2;
    const int halfHeight = turn.height / 2;
    const int targetHalfWidth = turn.targetWidth / 2;
    const int targetHalfHeight = turn.targetHeight / 2;
    for (int y = 0; y < turn.targetHeight; ++y) {
        std::uint8_t* to = GetImageRow(target, y);
        const double dy = y - targetHalfHeight;
        for (int x = 0; x < turn.targetWidth; ++x) {
            const double dx = x - targetHalfWidth;
            // Truncation as the integer conversion does, checked in doubles
            // so that far positions never overflow the conversion.
            const double fromX = std::trunc(dx * turn.c + dy * turn.s + halfWidth + 0.5);
            const double fromY = std::trunc(dy * turn.c - dx * turn.s + halfHeight + 0.5);
            // Truncation turns -0.4 into -0.0, which is not below zero, so it still reads pixel 0.
            // Positions outside the source become 255, white on the grey ramp.
            if (fromX < 0.0 || fromY < 0.0 || fromX >= turn.width || fromY >= turn.height)
                to[x] = 255;
            else
                to[x] = GetImageRow(source, static_cast<int>(fromY))[static_cast<int>(fromX)];
        }
        // Each pixel was written above, so only the padding still holds uninitialised bytes.
        std::memset(to + turn.targetWidth, 0, static_cast<std::size_t>(target->stride - turn.targetWidth));
    }
    ComposeTurn(source, target, turn, halfWidth, halfHeight, targetHalfWidth, targetHalfHeight, degrees);
    return kImageOk;
}

} // namespace

// The target must be an empty record other than the source. On success it owns a new block, and
// the source is unchanged.
int Rotate(ImageRecord* target, const ImageRecord* source, double degrees)
{
    ImageMessage("Rotate", kImageLevelInfo, "Rotation d'image d'un angle = %f", degrees);
    const int kind = GetImageKind(source);
    // A null or empty source has a negative kind, so it is refused here along with the unsupported
    // kinds.
    if (target == nullptr || (kind != kImageBilevel && kind != kImageGrey)) {
        ImageMessage("Rotate", kImageLevelError, "Image type not supported");
        return kImageBadArgument;
    }
    // One full turn is added or taken off at most: 270 becomes -90 and -180 becomes 180. Angles
    // above -540 and up to 540 end above -180 and at most 180.
    if (degrees > 180.0)
        degrees -= 360.0;
    else if (degrees <= -180.0)
        degrees += 360.0;
    const int width = GetImageWidth(source);
    const int height = GetImageHeight(source);
    int status = kImageOk;
    // The exact turns are chosen by equality, so 90.5 takes one of the general paths. This one is
    // clockwise: in a 100 x 50 picture, pixel (0, 0) goes to (49, 0).
    if (degrees == -90.0) {
        status = TurnExactly(target, source, height, width, [height](int x, int y, int& toX, int& toY) {
            toX = height - 1 - y;
            toY = x;
        });
        // The move is the full height, not height - 1, because the transform maps points on the
        // picture's edges while the lambda maps pixel indexes. It is composed only on success,
        // when the target has a block.
        if (status == kImageOk)
            ComposeImageTransform(source, target, height, 0.0, -kQuarterTurn);
    } else if (degrees == 90.0) {
        // Anticlockwise: in a 100 x 50 picture, pixel (0, 0) goes to (0, 99).
        status = TurnExactly(target, source, height, width, [width](int x, int y, int& toX, int& toY) {
            toX = y;
            toY = width - 1 - x;
        });
        if (status == kImageOk)
            ComposeImageTransform(source, target, 0.0, width, kQuarterTurn);
    } else if (degrees == 180.0) {
        if (kind == kImageBilevel) {
            status = HalfTurnBilevel(target, source);
        } else {
            status = TurnExactly(target, source, width, height, [width, height](int x, int y, int& toX, int& toY) {
                toX = width - 1 - x;
                toY = height - 1 - y;
            });
        }
        if (status == kImageOk)
            ComposeImageTransform(source, target, width, height, kPi);
    } else if (degrees == 0.0) {
        // CopyImage carries the tag and transform over itself, so nothing is composed here.
        status = CopyImage(target, source);
    } else if (kind == kImageBilevel) {
        status = TurnBilevelByPoints(target, source, degrees);
    } else {
        status = TurnGreyBySampling(target, source, degrees);
    }
    return status;
}

// Turns into a local record first, so a failure leaves the caller's picture as it was. Every
// failure is reported as kImageNoMemory, an unsupported kind included.
int RotateImage(ImageRecord* record, double degrees)
{
    ImageRecord turned{};
    if (Rotate(&turned, record, degrees) != kImageOk)
        return kImageNoMemory;
    // The old block must go before the assignment overwrites its only pointer here. The record
    // then owns the new block, so the local one must not be freed.
    FreeImageBlock(record);
    *record = turned;
    // What ran across now runs down, so the resolutions change places: 200 x 100 dots per inch
    // become 100 x 200. The horizontal value is saved first because the first setter overwrites
    // it.
    if (degrees == 90.0 || degrees == -90.0) {
        const int xDpi = GetImageXDpi(record);
        SetImageXDpi(record, GetImageYDpi(record));
        SetImageYDpi(record, xDpi);
    }
    return kImageOk;
}

} // namespace ov
