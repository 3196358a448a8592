/*
 * Talks to SANE through a table of functions: it enumerates scanners, holds at most one open
 * handle and writes scan settings into that device's options. ConnectDevice looks the id up in a
 * fresh enumeration before opening it. The setters find their option by name through FindOption,
 * which yields nothing without an open device, then check type, size and constraint before
 * writing. PrepareScan publishes the open handle for the scan thread, and ReleaseDevice withdraws
 * it before closing.
 */
#include "ImageEditor/Scanning/ScannerDeviceManagerPimplSane.h"

#include "ImageEditor/ImageEditorLogging.h"
#include "ImageEditor/Scanning/NearestAllowedValue.h"

#include <QtCore/QCoreApplication>

#include <cmath>
#include <cstring>
#include <utility>

namespace ov {

namespace {

CString TranslatedStatus(const char* text)
{
    return CString(QCoreApplication::translate("CScannerSignals", text));
}

// Copies the texts, because SANE owns the device records and may drop them at the next
// enumeration. Null fields become empty, and trimming removes the stray space when vendor or model
// is missing.
TScannerDeviceInfo DeviceInfoOf(const SANE_Device& device)
{
    TScannerDeviceInfo info;
    info.id = CString(device.name != nullptr ? device.name : "");
    const QString vendor = QString::fromUtf8(device.vendor != nullptr ? device.vendor : "");
    const QString model = QString::fromUtf8(device.model != nullptr ? device.model : "");
    info.name = CString((vendor + QLatin1Char(' ') + model).trimmed());
    info.description = CString(device.type != nullptr ? device.type : "");
    return info;
}

// A fixed-point or integer option value as an integer, truncated.
std::int32_t WordToInt(SANE_Value_Type type, SANE_Word word)
{
    // SANE keeps fixed-point values with 16 fraction bits: the word 19660800 is 19660800 / 65536 =
    // 300. A value of 300.7 also gives 300.
    return type == SANE_TYPE_FIXED ? static_cast<std::int32_t>(SANE_UNFIX(word)) : word;
}

} // namespace

CScannerDeviceManagerPimplSane::CScannerDeviceManagerPimplSane(TSaneFunctions functions)
    : m_sane(std::move(functions))
{
    SANE_Int version = 0;
    const SANE_Status status = m_sane.init(&version, nullptr);
    // When initialising fails, the object stays usable but lists no devices, so ConnectDevice
    // finds nothing to open.
    m_bInitialised = status == SANE_STATUS_GOOD;
    if (!m_bInitialised)
        qCWarning(lcImage).noquote() << "SANE is not available:" << m_sane.strstatus(status);
}

CScannerDeviceManagerPimplSane::~CScannerDeviceManagerPimplSane()
{
    // The handle must be closed before SANE ends, since exit invalidates open handles.
    ReleaseDevice();
    if (m_bInitialised)
        m_sane.exit();
}

std::vector<TScannerDeviceInfo> CScannerDeviceManagerPimplSane::GetDeviceList()
{
    std::vector<TScannerDeviceInfo> devices;
    if (!m_bInitialised)
        return devices;
    const SANE_Device** list = nullptr;
    // SANE_TRUE asks for local devices only. The list SANE returns ends with a null pointer, which
    // the loop below relies on.
    if (m_sane.getDevices(&list, SANE_TRUE) != SANE_STATUS_GOOD || list == nullptr)
        return devices;
    for (const SANE_Device** device = list; *device != nullptr; ++device)
        devices.push_back(DeviceInfoOf(**device));
    return devices;
}

bool CScannerDeviceManagerPimplSane::ConnectDevice(const CString& id)
{
    CScannerSignals* signalObject = GetSignals();
    for (const TScannerDeviceInfo& device : GetDeviceList()) {
        if (std::strcmp(device.id, id) != 0)
            continue;
        // The old device is closed only once the id is found, so an unknown id leaves it open. It
        // goes before the open because a device may refuse a second handle; if the open then
        // fails, no device is connected.
        ReleaseDevice();
        SANE_Handle handle = nullptr;
        if (m_sane.open(id, &handle) != SANE_STATUS_GOOD || handle == nullptr) {
            emit signalObject->status(TranslatedStatus("Failed to connect to device"));
            emit signalObject->unready();
            return false;
        }
        m_hDevice = handle;
        m_current = device;
        emit signalObject->status(TranslatedStatus("Device is ready"));
        emit signalObject->ready();
        return true;
    }
    emit signalObject->unready();
    emit signalObject->status(TranslatedStatus("Device not found"));
    return false;
}

void CScannerDeviceManagerPimplSane::ReleaseDevice()
{
    // Withdrawn first, so that a later scan cannot pick up a handle that has been closed.
    m_hPending.store(nullptr);
    if (m_hDevice != nullptr)
        m_sane.close(m_hDevice);
    m_hDevice = nullptr;
    m_current = TScannerDeviceInfo();
}

void CScannerDeviceManagerPimplSane::PrepareScan()
{
    m_hPending.store(m_hDevice);
}

// Looked up afresh for each setting: writing one option can change which others are active and
// what they allow, so an index or constraint should not be kept across writes.
std::optional<SANE_Int> CScannerDeviceManagerPimplSane::FindOption(const char* name) const
{
    if (m_hDevice == nullptr)
        return std::nullopt;
    SANE_Int count = 0;
    // Option 0 holds the number of options, itself included: a count of 12 means options 1 to 11
    // are searched.
    if (m_sane.controlOption(m_hDevice, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return std::nullopt;
    for (SANE_Int option = 1; option < count; ++option) {
        const SANE_Option_Descriptor* descriptor = m_sane.getOptionDescriptor(m_hDevice, option);
        if (descriptor != nullptr && descriptor->name != nullptr && std::strcmp(descriptor->name, name) == 0) {
            if (!SANE_OPTION_IS_ACTIVE(descriptor->cap) || !SANE_OPTION_IS_SETTABLE(descriptor->cap))
                return std::nullopt;
            return option;
        }
    }
    return std::nullopt;
}

bool CScannerDeviceManagerPimplSane::SetNearestNumber(const char* name, std::int32_t wanted)
{
    const std::optional<SANE_Int> option = FindOption(name);
    if (!option)
        return false;
    const SANE_Option_Descriptor* descriptor = m_sane.getOptionDescriptor(m_hDevice, *option);
    if (descriptor->type != SANE_TYPE_INT && descriptor->type != SANE_TYPE_FIXED)
        return false;
    // Only single-word options pass. SANE reads and writes as many bytes as the option's size, and
    // the buffer here is one word.
    if (descriptor->size != static_cast<SANE_Int>(sizeof(SANE_Word)))
        return false;
    SANE_Word current = 0;
    m_sane.controlOption(m_hDevice, *option, SANE_ACTION_GET_VALUE, &current, nullptr);
    const std::int32_t nominal = WordToInt(descriptor->type, current);
    std::vector<std::int32_t> values;
    EAllowedValues kind = EAllowedValues::None;
    if (descriptor->constraint_type == SANE_CONSTRAINT_WORD_LIST && descriptor->constraint.word_list != nullptr) {
        kind = EAllowedValues::List;
        const SANE_Word* list = descriptor->constraint.word_list;
        // The layout is the count, the current value, then the entries. A list of 75, 150 and 300
        // with 150 set gives {3, 150, 75, 150, 300}. The count is a plain number even for
        // fixed-point options, so it is not converted.
        values = {list[0], nominal};
        for (SANE_Word i = 1; i <= list[0]; ++i)
            values.push_back(WordToInt(descriptor->type, list[i]));
    } else if (descriptor->constraint_type == SANE_CONSTRAINT_RANGE && descriptor->constraint.range != nullptr) {
        kind = EAllowedValues::Range;
        const SANE_Range& range = *descriptor->constraint.range;
        // A range is passed as minimum, current value, maximum and step, in that order.
        values = {WordToInt(descriptor->type, range.min), nominal, WordToInt(descriptor->type, range.max),
                  WordToInt(descriptor->type, range.quant)};
    }
    const std::optional<std::int32_t> nearest = FindNearestAllowedValue(kind, std::move(values), wanted);
    if (!nearest)
        return false;
    // The search works on whole numbers, so a fixed-point option needs the result converted back:
    // 300 is written as 19660800.
    SANE_Word word = descriptor->type == SANE_TYPE_FIXED ? SANE_FIX(*nearest) : *nearest;
    return m_sane.controlOption(m_hDevice, *option, SANE_ACTION_SET_VALUE, &word, nullptr) == SANE_STATUS_GOOD;
}

void CScannerDeviceManagerPimplSane::SetNumber(const char* name, double value)
{
    const std::optional<SANE_Int> option = FindOption(name);
    if (!option)
        return;
    const SANE_Option_Descriptor* descriptor = m_sane.getOptionDescriptor(m_hDevice, *option);
    if (descriptor->size != static_cast<SANE_Int>(sizeof(SANE_Word)))
        return;
    SANE_Word word = 0;
    if (descriptor->type == SANE_TYPE_FIXED)
        word = SANE_FIX(value);
    else if (descriptor->type == SANE_TYPE_INT)
        word = static_cast<SANE_Word>(std::trunc(value));
    else
        return;
    m_sane.controlOption(m_hDevice, *option, SANE_ACTION_SET_VALUE, &word, nullptr);
}

bool CScannerDeviceManagerPimplSane::SetString(const char* name, const char* value)
{
    const std::optional<SANE_Int> option = FindOption(name);
    if (!option)
        return false;
    const SANE_Option_Descriptor* descriptor = m_sane.getOptionDescriptor(m_hDevice, *option);
    if (descriptor->type != SANE_TYPE_STRING || descriptor->constraint_type != SANE_CONSTRAINT_STRING_LIST
        || descriptor->constraint.string_list == nullptr)
        return false;
    bool offered = false;
    for (const SANE_String_Const* entry = descriptor->constraint.string_list; *entry != nullptr; ++entry)
        offered = offered || std::strcmp(*entry, value) == 0;
    // The match is exact, case included, and the option must also have room for the closing zero:
    // "Gray" needs a size of at least 5.
    if (!offered || static_cast<std::size_t>(descriptor->size) <= std::strlen(value))
        return false;
    // As large as the option, not just the text, because SANE may write the value it really set
    // back into the buffer.
    QByteArray buffer(descriptor->size, '\0');
    std::memcpy(buffer.data(), value, std::strlen(value));
    return m_sane.controlOption(m_hDevice, *option, SANE_ACTION_SET_VALUE, buffer.data(), nullptr)
        == SANE_STATUS_GOOD;
}

void CScannerDeviceManagerPimplSane::ApplyScanSettings(const TScanSettings& settings)
{
    if (m_hDevice == nullptr)
        return;
    // The mode first: it decides which depths and options the device offers.
    int depth = settings.bitsPerPixel;
    if (settings.mode == 2) {
        SetString("mode", "Color");
        // The setting counts bits per pixel, while the option counts bits per sample: 24 becomes 8
        // and 48 becomes 16. Values below 24 are passed on as they are.
        if (depth >= 24)
            depth /= 3;
    } else if (settings.mode == 1) {
        SetString("mode", "Gray");
    } else if (!SetString("mode", "Lineart")) {
        // Without a line art mode, black and white is asked for as grey at depth 1. When line art
        // was accepted, depth 0 below leaves the depth option alone.
        SetString("mode", "Gray");
        depth = 1;
    } else {
        depth = 0;
    }
    if (depth > 0)
        SetNumber("depth", depth);
    const auto xResolution = static_cast<std::int32_t>(settings.xResolution);
    if (!SetNearestNumber("resolution", xResolution))
        qCWarning(lcImage) << "X resolution not set to " << settings.xResolution;
    // A device with separate vertical resolution offers "y-resolution".
    if (FindOption("y-resolution")) {
        const auto yResolution = static_cast<std::int32_t>(settings.yResolution);
        if (!SetNearestNumber("y-resolution", yResolution))
            qCWarning(lcImage) << "Y resolution not set to " << settings.yResolution;
    }
    // Cut to whole numbers here, so fixed-point options get no fraction either. Options the device
    // lacks are skipped silently.
    SetNumber("threshold", std::trunc(settings.threshold));
    SetNumber("brightness", std::trunc(settings.brightness));
    SetNumber("contrast", std::trunc(settings.contrast));
}

} // namespace ov
