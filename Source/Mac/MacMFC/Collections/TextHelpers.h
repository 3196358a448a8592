#pragma once

// Splitting and joining texts, and the least common multiple of the
// durations the shell folds over a series of values.

#include <QtCore/QString>

#include <cstdint>
#include <string>
#include <vector>

namespace ov {

// The pieces between delimiters, as a line reader with that delimiter reads
// them: "a,,b" gives "a", "" and "b"; "a," gives "a" alone; "," gives one
// empty piece; an empty text gives none.
std::vector<std::string> SplitString(const std::string& text, char delimiter);

// The pieces in order, the delimiter put before each piece whenever the
// text built so far is not empty: leading empty pieces leave no delimiter
// ("", "a" gives "a"), later ones do ("a", "", "b" gives "a,,b").
std::string JoinStrings(const std::vector<std::string>& pieces, char delimiter);

// A copy of the text with the UTF-8 text appended; null appends nothing.
QString AppendUtf8(const QString& text, const char* utf8);

// The least common multiple of the magnitudes, computed in 64 bits; 0 when
// either value is 0 or the result does not fit into 32 bits. Callers fold
// it over a series of values starting from 1.
std::int32_t LeastCommonMultiple(std::int32_t a, std::int32_t b);

} // namespace ov
