/*
 * Converts between a settings text and a sorted map of names and values, and turns single values
 * into numbers. Parse and Format are the two directions; the setters put numbers into the map as
 * text, and the two free functions read such text back.
 */
#include "MIDI/NativeSounds/FluidSynthSettingsManager.h"

#include "Mac/MacMFC/Collections/TextHelpers.h"

#include <QtCore/QString>

#include <charconv>
#include <vector>

namespace ov {

void CFluidSynthSettingsManager::Parse(const std::string& text)
{
    m_settings.clear();
    for (const std::string& piece : SplitString(text, ';')) {
        const std::size_t colon = piece.find(':');
        // "a:" is dropped because nothing follows the colon, while "a:b:c" gives the name "a" and
        // the value "b:c".
        if (colon == std::string::npos || colon + 1 == piece.size())
            continue;
        m_settings[piece.substr(0, colon)] = piece.substr(colon + 1);
    }
}

std::string CFluidSynthSettingsManager::Format() const
{
    std::vector<std::string> pairs;
    pairs.reserve(m_settings.size());
    for (const auto& [name, value] : m_settings)
        pairs.push_back(name + ':' + value);
    return JoinStrings(pairs, ';');
}

std::optional<std::string> CFluidSynthSettingsManager::Get(const std::string& name) const
{
    const auto found = m_settings.find(name);
    if (found == m_settings.end())
        return std::nullopt;
    return found->second;
}

void CFluidSynthSettingsManager::SetInt(const std::string& name, int value)
{
    m_settings[name] = std::to_string(value);
}

void CFluidSynthSettingsManager::SetDouble(const std::string& name, double value)
{
    // QString::number writes the C locale's "." whatever locale the
    // application runs in, so the stored text reads back everywhere.
    m_settings[name] = QString::number(value, 'f', 6).toStdString();
}

double SettingTextToDouble(const std::string& text)
{
    double value = 0.0;
    const char* begin = text.data();
    // std::from_chars accepts a minus sign but no plus sign, so without this step "+5" would read
    // as 0.
    if (!text.empty() && text.front() == '+')
        ++begin;
    if (std::from_chars(begin, text.data() + text.size(), value).ec != std::errc())
        return 0.0;
    return value;
}

int SettingTextToInt(const std::string& text)
{
    int value = 0;
    const char* begin = text.data();
    if (!text.empty() && text.front() == '+')
        ++begin;
    // Reading stops at the first character that doesn't fit, so "44100.0" gives 44100; a number
    // too large for an int gives 0.
    if (std::from_chars(begin, text.data() + text.size(), value).ec != std::errc())
        return 0;
    return value;
}

} // namespace ov
