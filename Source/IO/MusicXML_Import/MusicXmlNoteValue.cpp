#include "IO/MusicXML_Import/MusicXmlNoteValue.h"

#include "IO/MusicXML_Import/MusicXmlImporter.h"
#include "IO/MusicXML_Import/MusicXmlValues.h"

#include <algorithm>
#include <numeric>

namespace ov {

namespace {

constexpr int kLongestValueCode = 1;
constexpr int kShortestValueCode = 9;
constexpr int kMostValueDots = 3;
// 256ths of a quarter in a quarter.
constexpr qint64 kValueUnitsPerQuarter = 256;
// A tuplet that makes a duration exact holds at most this many notes.
constexpr qint64 kMaxValueRatio = 32;
// Time-modification numbers beyond this are not taken into the value.
constexpr qint64 kMaxValueScale = 0xFFFF;

} // namespace

qint64 NoteValueUnits(int code, int dots)
{
    code = std::clamp(code, kLongestValueCode, kShortestValueCode);
    dots = std::clamp(dots, 0, kMostValueDots);
    // 2^(4 - code) quarters times (2 - 2^-dots), in 256ths of a quarter.
    return (qint64(1) << (12 - code - dots)) * ((qint64(1) << (dots + 1)) - 1);
}

bool IsExactNoteValue(const TXmlNoteValue& value, qint64 duration, qint64 divisions)
{
    // units x normal / actual quarters == duration / divisions.
    return NoteValueUnits(value.code, value.dots) * value.normal * divisions
           == duration * value.actual * kValueUnitsPerQuarter;
}

TXmlNoteValue ExactNoteValue(qint64 duration, qint64 divisions, qint64 scaleActual, qint64 scaleNormal)
{
    divisions = std::max<qint64>(divisions, 1);
    scaleActual = std::clamp<qint64>(scaleActual, 1, kMaxValueScale);
    scaleNormal = std::clamp<qint64>(scaleNormal, 1, kMaxValueScale);
    // The written length: the duration with the time-modification undone.
    const qint64 written = std::max<qint64>(duration, 0) * scaleActual;
    const qint64 per = divisions * scaleNormal;
    TXmlNoteValue table;
    CMusicXmlImporter::DurationToType(written, per, table.code, table.dots);
    if (written == 0 || IsExactNoteValue(table, written, per))
        return table;
    for (int code = kLongestValueCode; code <= kShortestValueCode; ++code) {
        for (int dots = 0; dots <= kMostValueDots; ++dots) {
            const TXmlNoteValue value{ code, dots, 1, 1 };
            if (IsExactNoteValue(value, written, per))
                return value;
        }
    }
    // The shortest plain value not shorter than the duration, played as
    // `actual` in the time of `normal`.
    for (int code = kShortestValueCode; code >= kLongestValueCode; --code) {
        const qint64 units = NoteValueUnits(code, 0);
        if (units * per < written * kValueUnitsPerQuarter)
            continue;
        qint64 actual = units * per;
        qint64 normal = written * kValueUnitsPerQuarter;
        const qint64 common = std::gcd(actual, normal);
        actual /= common;
        normal /= common;
        if (actual <= kMaxValueRatio)
            return TXmlNoteValue{ code, 0, actual, normal };
        break;
    }
    return table;
}

std::vector<TXmlNoteValue> RestValues(qint64 duration, qint64 divisions, qint64 scaleActual, qint64 scaleNormal,
                                      qint64 longest)
{
    constexpr int kMostRests = 8;
    // Breve, whole and half rests are the long ones.
    constexpr int kLastLongRestCode = 3;
    if (duration <= 0)
        return {};
    // What is left, in 256ths of a division of the written length, and
    // the most a long rest may take of it.
    const qint64 per = std::max<qint64>(divisions, 1) * std::clamp<qint64>(scaleNormal, 1, kMaxValueScale);
    const qint64 actual = std::clamp<qint64>(scaleActual, 1, kMaxValueScale);
    const qint64 cap = std::clamp<qint64>(longest, 0, kXmlNumberLimit) * actual * kValueUnitsPerQuarter;
    const auto tooLong = [&](const TXmlNoteValue& value) {
        return cap > 0 && value.code <= kLastLongRestCode && NoteValueUnits(value.code, value.dots) * per > cap;
    };
    const TXmlNoteValue single = ExactNoteValue(duration, divisions, scaleActual, scaleNormal);
    if (single.actual == 1 && single.normal == 1 && !tooLong(single))
        return { single };
    qint64 left = duration * actual * kValueUnitsPerQuarter;
    std::vector<TXmlNoteValue> rests;
    while (left > 0 && static_cast<int>(rests.size()) < kMostRests) {
        TXmlNoteValue value;
        CMusicXmlImporter::DurationToType(cap > 0 ? std::min(left, cap) : left, per * kValueUnitsPerQuarter,
                                          value.code, value.dots);
        rests.push_back(value);
        left -= NoteValueUnits(value.code, value.dots) * per;
    }
    if (left == 0)
        return rests;
    return { single };
}

void TupletRatioInOneValue(qint64& actual, qint64& normal, int actualCode, int actualDots, int normalCode,
                           int normalDots)
{
    if (actualCode == 0 || normalCode == 0)
        return;
    qint64 actualUnits = NoteValueUnits(actualCode, actualDots);
    qint64 normalUnits = NoteValueUnits(normalCode, normalDots);
    const qint64 common = std::gcd(actualUnits, normalUnits);
    actualUnits /= common;
    normalUnits /= common;
    actual *= actualUnits;
    normal *= normalUnits;
}

} // namespace ov
