// CMidiTimeSignature: the system's record, placement, body, engine message
// and the value columns.

#include "MIDI/MetaEvents/MidiTimeSignature.h"

#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Params/MidiMetrumParams.h"
#include "MIDI/Params/MidiNumericBoundParam.h"

namespace ov {

namespace {

constexpr int kSignatureBodyLength = 4;
constexpr int kSignatureByteMax = 255;
// Below 2 to the power of 8 a denominator keeps within a byte.
constexpr int kSignatureLargestHalvings = 7;

enum ESignatureColumn {
    // The columns follow one another from kColumnP1, and kSignatureTitles is indexed by the
    // distance from the numerator. A new column needs its title at the same place in that table,
    // and the range test and SignatureField must follow.
    kNumeratorColumn = CMidiTrackEvent::kColumnP1,
    kDenominatorColumn,
    kClocksColumn,
    kThirtySecondsColumn,
};

constexpr UINT kSignatureTitles[] = { 25022, 25023, 25024, 25025 };

bool IsSignatureColumn(int column)
{
    return column >= kNumeratorColumn && column <= kThirtySecondsColumn;
}

int SignatureField(const SMidiTimeSignature& signature, int column)
{
    switch (column) {
    case kNumeratorColumn:
        return signature.numerator;
    case kDenominatorColumn:
        return signature.denominator;
    case kClocksColumn:
        return signature.third;
    // Takes in whatever is not one of the first three columns, so callers check the column before
    // they ask.
    default:
        return signature.fourth;
    }
}

} // namespace

CMidiSystem* CMidiTimeSignature::GetSystem() const
{
    // Null while no measure holds the event; the callers here test for that.
    return GetMeasure() != nullptr ? GetMeasure()->GetSystem() : nullptr;
}

SMidiTimeSignature CMidiTimeSignature::GetSignature() const
{
    const CMidiSystem* system = GetSystem();
    // The record is returned by value, so changing the result does not change the system.
    return system != nullptr ? system->GetTimeSignatureRecord() : SMidiTimeSignature();
}

int CMidiTimeSignature::HalvingsOf(int denominator)
{
    int halvings = 0;
    // 12 goes to 6, 3 and 1 and gives 3. A denominator of 1, 0 or less gives 0 without entering
    // the loop.
    for (; denominator > 1; denominator /= 2)
        ++halvings;
    return halvings;
}

CMidiTrackEvent* CMidiTimeSignature::Clone() const
{
    // There are no values to copy: the clone shows the record of whichever system it is placed in.
    auto* copy = new CMidiTimeSignature(GetId());
    copy->SetTimes(GetTime(), GetSecondTime());
    return copy;
}

bool CMidiTimeSignature::SetTime(LONG /*time*/)
{
    // The argument is ignored, so general code that moves or copies events cannot shift a time
    // signature away from the start of its system.
    return CMidiMetaEvent::SetTime(0);
}

bool CMidiTimeSignature::SetSecondTime(LONG /*time*/)
{
    return CMidiMetaEvent::SetSecondTime(0);
}

bool CMidiTimeSignature::AttachToMeasure(CMidiMeasure& measure)
{
    return AttachToFirstMeasure(measure);
}

bool CMidiTimeSignature::DetachFromMeasure(CMidiMeasure& measure, bool destroy)
{
    return DetachFromFirstMeasure(measure, destroy);
}

DWORD CMidiTimeSignature::GetMessage(int index) const
{
    // As the earlier event gets the negated index, it answers with its own values and does not
    // search further back. If there is none, this event's values are used.
    if (index < 0) {
        if (const CMidiTrackEvent* before = FindInForceBefore())
            return before->GetMessage(-index);
    }
    const SMidiTimeSignature signature = GetSignature();
    // 6/8 gives 0x93060300: the code, 6 and three halvings. Clocks and 32nds are not part of the
    // message.
    return kEngineCode << 24 | (static_cast<DWORD>(signature.numerator) & 0xFF) << 16
        | static_cast<DWORD>(HalvingsOf(signature.denominator)) << 8;
}

bool CMidiTimeSignature::ReadData(int length, CMidiByteBuffer& buffer)
{
    BYTE body[kSignatureBodyLength] = {};
    // A short body fails before the system is touched.
    if (length < kSignatureBodyLength || !buffer.Read(kSignatureBodyLength, body))
        return false;
    // The event must be placed before it is read. For an unplaced one the four bytes are consumed
    // and the result is true, but the values are kept nowhere.
    if (CMidiSystem* system = GetSystem()) {
        // 2 to the power of the byte, kept in 8 bits: 256 and more give 0,
        // which the system takes as 1.
        const int denominator = body[1] <= kSignatureLargestHalvings ? 1 << body[1] : 0;
        // Body bytes 6, 3, 24, 8 set 6/8 with 24 and 8 as the last two values.
        system->ApplyTimeSignature(body[0], denominator, body[2], body[3]);
    }
    return true;
}

bool CMidiTimeSignature::WriteToFile(CMidiByteBuffer& buffer, int /*which*/) const
{
    const SMidiTimeSignature signature = GetSignature();
    // The reverse of ReadData: 8 is written as 3. A denominator that is no power of two comes back
    // rounded down, so 6 is written as 2 and read as 4.
    return WriteMeta(buffer, { static_cast<BYTE>(signature.numerator & 0xFF),
                               static_cast<BYTE>(HalvingsOf(signature.denominator)),
                               static_cast<BYTE>(signature.third & 0xFF),
                               static_cast<BYTE>(signature.fourth & 0xFF) });
}

CMidiParam* CMidiTimeSignature::CreateParam(int column)
{
    const CMidiSystem* system = GetSystem();
    // Comes before the switch because the time column would otherwise reach the base class, which
    // handles the columns not listed here.
    if (column == kColumnTime && system != nullptr && system->GetScoreSystem() != nullptr)
        return nullptr;
    const SMidiTimeSignature signature = GetSignature();
    switch (column) {
    case kNumeratorColumn:
        // Numerator and denominator parameters get the event but no value, while the two byte
        // columns below are given their present value and the range 0 to 255.
        return new CMidiMetrumNumerator(this, column, CString());
    case kDenominatorColumn:
        return new CMidiMetrumDenominator(this, column, CString());
    case kClocksColumn:
    case kThirtySecondsColumn:
        return new CMidiNumericBoundParam(SignatureField(signature, column), 0, kSignatureByteMax, this, column,
                                          CString());
    default:
        return CMidiMetaEvent::CreateParam(column);
    }
}

CString CMidiTimeSignature::GetColumnTitle(int column) const
{
    // Also guards the table lookup below, which has entries for these four columns only.
    if (!IsSignatureColumn(column))
        return CMidiMetaEvent::GetColumnTitle(column);
    CString title;
    title.LoadString(kSignatureTitles[column - kNumeratorColumn]);
    return title;
}

CString CMidiTimeSignature::GetParamText(int column, int which) const
{
    if (!IsSignatureColumn(column))
        return CMidiMetaEvent::GetParamText(column, which);
    CString text;
    // Reads the system's record at each call, so the text follows a change made through the system
    // without any update of the event.
    text.Format("%d", SignatureField(GetSignature(), column));
    return text;
}

} // namespace ov
