/*
 * Keeps the chosen scanner in the application's settings as three separate strings, so that
 * loading gives back what was last saved.
 */
#include "ImageEditor/Scanning/ScanSettings.h"

#include "Resources/Properties/PropertiesOwner.h"

namespace ov {

namespace {

constexpr UINT kSettingScannerId = 8344;
constexpr UINT kSettingScannerName = 8389;
constexpr UINT kSettingScannerDescription = 8390;

} // namespace

// Without a settings owner the device comes back as its type constructs it.
TScannerDeviceInfo LoadSelectedScanner()
{
    TScannerDeviceInfo device;
    if (const IPropertiesOwner* settings = GetAppPropertiesOwner()) {
        device.id = settings->GetString(kSettingScannerId);
        device.name = settings->GetString(kSettingScannerName);
        device.description = settings->GetString(kSettingScannerDescription);
    }
    return device;
}

// Without a settings owner the choice is dropped silently.
void SaveSelectedScanner(const TScannerDeviceInfo& device)
{
    if (IPropertiesOwner* settings = GetAppPropertiesOwner()) {
        settings->SetString(kSettingScannerId, device.id);
        settings->SetString(kSettingScannerName, device.name);
        settings->SetString(kSettingScannerDescription, device.description);
    }
}

} // namespace ov
