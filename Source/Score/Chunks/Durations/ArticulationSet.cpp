/*
 * Edits the signed bytes that describe a stem's articulation and turns three of them into played
 * lengths and velocities. CreateDefault fills in the percentages, Set writes one mark at a time,
 * and the queries and clearing methods sort marks by the sign of their byte. The playback methods
 * pass their percentage through one helper, whose negative answer leaves the note's value as it
 * was. Only CreateDefault consults the application settings; the other methods work on the record
 * alone.
 */
#include "Score/Chunks/Durations/ArticulationSet.h"

#include "Resources/Properties/PropertiesOwner.h"

#include <algorithm>

namespace ov {

namespace {

constexpr unsigned kArticulationSetting[] = { 1068, 1064, 1065 };
constexpr int kArticulationSettingDefault[] = { 50, 30, 15 };
constexpr int kArticulationNoChange = 0x80;
constexpr int kArticulationMaxVelocity = 127;
// Loops over the sided marks include this index, so they stop before the tremolo count, whose
// positive value would otherwise pass for a mark below.
constexpr std::size_t kArticulationLastMark = CArticulationSet::kInvertedMordent;

signed char ArticulationPercentSetting(unsigned setting, int fallback)
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    const int value = settings != nullptr ? settings->GetInt(setting) : 0;
    // A byte; a missing setting reads 0 or -1.
    return static_cast<signed char>(value > 0 && value <= 0xFF ? value : fallback);
}

// The percentage byte as 0 to 255; -1 when bit 7 asks for no change.
int ArticulationPercent(signed char byte)
{
    // The unsigned cast undoes the sign of the stored byte: 200 is held as -56, reads as 200
    // again, has bit 7 set and gives -1. Percentages that take effect are therefore 0 to 127.
    const int percent = static_cast<unsigned char>(byte);
    return (percent & kArticulationNoChange) != 0 ? -1 : percent;
}

} // namespace

CArticulationSet CArticulationSet::CreateDefault()
{
    CArticulationSet set{};
    const std::size_t bytes[] = { kStaccatoLength, kTenutoLength, kAccentVelocity };
    // The three arrays are paired by index, so their order must change together: setting 1068 with
    // fallback 50 goes to the staccato length.
    for (std::size_t index = 0; index < 3; ++index)
        set[bytes[index]] = ArticulationPercentSetting(kArticulationSetting[index], kArticulationSettingDefault[index]);
    return set;
}

bool CArticulationSet::HasMarksAbove() const
{
    for (std::size_t index = 0; index <= kArticulationLastMark; ++index) {
        if ((*this)[index] < 0)
            return true;
    }
    return (*this)[kBowing] < 0 || (*this)[kSforzato] != 0;
}

bool CArticulationSet::HasMarksBelow() const
{
    for (std::size_t index = 0; index <= kArticulationLastMark; ++index) {
        if ((*this)[index] > 0)
            return true;
    }
    return false;
}

void CArticulationSet::ClearMarksAbove()
{
    for (std::size_t index = 0; index <= kArticulationLastMark; ++index) {
        if ((*this)[index] < 0)
            (*this)[index] = 0;
    }
    (*this)[kBowing] = 0;
    (*this)[kSforzato] = 0;
}

void CArticulationSet::ClearMarksBelow()
{
    for (std::size_t index = 0; index <= kArticulationLastMark; ++index) {
        if ((*this)[index] > 0)
            (*this)[index] = 0;
    }
}

bool CArticulationSet::Set(int kind, bool above)
{
    const signed char side = above ? -1 : 1;
    // The three ornaments exclude each other. The kept one is among the cleared bytes, so its side
    // must be written last.
    const auto ornament = [&](EByte kept) {
        for (const EByte cleared : { kTurn, kMordent, kInvertedMordent, kOrnamentAccidentalAbove,
                                     kOrnamentAccidentalBelow })
            (*this)[cleared] = 0;
        (*this)[kept] = side;
    };
    switch (kind) {
    case kSetStaccato:
        (*this)[kStaccato] = side;
        return true;
    case kSetTenuto:
        (*this)[kTenuto] = side;
        return true;
    case kSetAccent:
        (*this)[kAccent] = side;
        return true;
    case kSetSoftAccent:
        (*this)[kSoftAccent] = side;
        return true;
    // The caller's side is ignored for bowing; both bow marks are stored as negative, that is,
    // above.
    case kSetDownBow:
        (*this)[kBowing] = -1;
        return true;
    case kSetUpBow:
        (*this)[kBowing] = -2;
        return true;
    // Sforzando and sforzato share one byte, so setting either replaces the other.
    case kSetSforzando:
        (*this)[kSforzato] = 2;
        return true;
    case kSetSforzato:
        (*this)[kSforzato] = 1;
        return true;
    case kSetTurn:
        ornament(kTurn);
        return true;
    case kSetMordent:
        ornament(kMordent);
        return true;
    case kSetInvertedMordent:
        ornament(kInvertedMordent);
        return true;
    default:
        // Kinds 5 to 8 map to 1 to 4 strokes; kind 7 gives 7 - 5 + 1 = 3.
        if (kind >= kSetTremolo1 && kind <= kSetTremolo4) {
            (*this)[kTremolo] = static_cast<signed char>(kind - kSetTremolo1 + 1);
            return true;
        }
        return false;
    }
}

int CArticulationSet::GetStaccatoTicks(int ticks) const
{
    const int percent = ArticulationPercent((*this)[kStaccatoLength]);
    if (percent < 0)
        return ticks;
    // The product is formed in 64 bits so that long notes cannot overflow. At 50 percent 43008
    // ticks become 21504, while 1 tick would round down to 0 and is held at 1.
    return std::max(1, static_cast<int>(static_cast<long long>(ticks) * percent / 100));
}

int CArticulationSet::GetTenutoTicks(int ticks) const
{
    const int percent = ArticulationPercent((*this)[kTenutoLength]);
    if (percent < 0)
        return ticks;
    // The fraction is dropped: 43008 ticks at 30 percent gain 12902 and last 55910.
    return ticks + static_cast<int>(static_cast<long long>(ticks) * percent / 100);
}

int CArticulationSet::GetAccentVelocity(int accentKind, int velocity) const
{
    // Every kind other than soft and normal accent keeps this fixed percentage, unknown numbers
    // included.
    int percent = kSforzatoPercent;
    if (accentKind == kAccentSoft || accentKind == kAccentNormal)
        percent = ArticulationPercent((*this)[kAccentVelocity]);
    if (percent < 0)
        return velocity;
    // Velocity 100 at 15 percent gives 115; 120 at 30 percent would give 156 and is capped at 127.
    return std::min(kArticulationMaxVelocity, velocity + velocity * percent / 100);
}

} // namespace ov
