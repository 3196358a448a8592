/*
 * Independent helpers without shared state for splitting and joining text, appending UTF-8 to a Qt
 * string and integer arithmetic.
 */
#include "Mac/MacMFC/Collections/TextHelpers.h"

#include <cstdlib>
#include <limits>
#include <numeric>
#include <sstream>

namespace ov {

// Inner empty pieces are kept, but a final delimiter adds none: "a,,b," gives "a", "" and "b".
std::vector<std::string> SplitString(const std::string& text, char delimiter)
{
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, delimiter))
        pieces.push_back(piece);
    return pieces;
}

std::string JoinStrings(const std::vector<std::string>& pieces, char delimiter)
{
    std::string joined;
    for (const std::string& piece : pieces) {
        if (!joined.empty())
            joined += delimiter;
        joined += piece;
    }
    return joined;
}

QString AppendUtf8(const QString& text, const char* utf8)
{
    return text + QString::fromUtf8(utf8);
}

std::int32_t LeastCommonMultiple(std::int32_t a, std::int32_t b)
{
    // Widened first, as the magnitude of the smallest 32-bit value does not fit in 32 bits.
    const std::int64_t magnitudeA = std::llabs(static_cast<std::int64_t>(a));
    const std::int64_t magnitudeB = std::llabs(static_cast<std::int64_t>(b));
    if (magnitudeA == 0 || magnitudeB == 0)
        return 0;
    // Divides before multiplying to keep the product small: 4 and 6 give 4 / 2 * 6 = 12.
    const std::int64_t multiple = magnitudeA / std::gcd(magnitudeA, magnitudeB) * magnitudeB;
    if (multiple > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(multiple);
}

} // namespace ov
