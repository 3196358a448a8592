#pragma once

#include "QtKit/Themes/LightTheme.h"

// Stands in for the application object as the owner of the theme: makes the
// light theme (after the Qt application exists, whose palette it reads) and
// installs itself for its lifetime, putting back the previous owner after.
class TestThemeOwner : public ov::IThemeOwner {
public:
    TestThemeOwner()
        : m_previous(ov::GetThemeOwner())
    {
        ov::GetThemeOwner() = this;
    }
    ~TestThemeOwner() { ov::GetThemeOwner() = m_previous; }

    TestThemeOwner(const TestThemeOwner&) = delete;
    TestThemeOwner& operator=(const TestThemeOwner&) = delete;

    ov::CTheme* GetTheme() const override { return &m_theme; }

private:
    mutable ov::CLightTheme m_theme;
    ov::IThemeOwner* m_previous;
};
