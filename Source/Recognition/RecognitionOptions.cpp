/*
 * Takes a snapshot of the recognition settings out of a properties owner. Each field starts at its
 * default from SRecognitionOptions, and that same default goes to the read helper as the fallback,
 * so a missing item leaves its field as it was. The overload without arguments runs the same read
 * over the application's own owner.
 */
#include "Recognition/RecognitionOptions.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Resources/Properties/PropertySet.h"

namespace ov {

namespace {

// A missing bool reads false and a missing int 0 or -1, so an option whose
// default is something else is read only when its item exists.
bool HasValue(const IPropertiesOwner& settings, unsigned id)
{
    const CPropertySet* values = settings.GetValueSet();
    // An owner without a value set counts as one whose item is missing, so the caller gets its
    // fallback.
    return values != nullptr && values->FindItem(id) != nullptr;
}

bool ReadBool(const IPropertiesOwner& settings, unsigned id, bool fallback)
{
    return HasValue(settings, id) ? settings.GetBool(id) : fallback;
}

int ReadInt(const IPropertiesOwner& settings, unsigned id, int fallback)
{
    return HasValue(settings, id) ? settings.GetInt(id) : fallback;
}

} // namespace

SRecognitionOptions ReadRecognitionOptions(const IPropertiesOwner* settings)
{
    SRecognitionOptions options;
    if (settings == nullptr)
        return options;
    // With no item 515 stored, recognizeText stays true, where a plain GetBool would turn text
    // recognition off.
    options.recognizeText = ReadBool(*settings, kSettingRecognizeText, options.recognizeText);
    options.recognizeTuplets = ReadBool(*settings, kSettingRecognizeTuplets, options.recognizeTuplets);
    options.hymnalFonts = ReadBool(*settings, kSettingHymnalFonts, options.hymnalFonts);
    options.recognizePedals = ReadBool(*settings, kSettingRecognizePedals, options.recognizePedals);
    options.recognizeBowings = ReadBool(*settings, kSettingRecognizeBowings, options.recognizeBowings);
    options.partLinking = ReadInt(*settings, kSettingPartLinking, options.partLinking);
    options.recognizeOssias = ReadBool(*settings, kSettingRecognizeOssias, options.recognizeOssias);
    options.limitToTriplets = ReadBool(*settings, kSettingLimitToTriplets, options.limitToTriplets);
    options.textEngine = ReadInt(*settings, kSettingTextEngine, options.textEngine);
    options.suppressFingerings = ReadBool(*settings, kSettingSuppressFingerings, options.suppressFingerings);
    return options;
}

SRecognitionOptions ReadRecognitionOptions()
{
    return ReadRecognitionOptions(GetAppPropertiesOwner());
}

} // namespace ov
