#pragma once

// Runs a test's body under the German locale as a German desktop starts the
// program: every category from the environment, then the application
// object's rule for numbers. The locale before is restored.

#include "Mac/MacMFC/Threads/WinApp.h"

#include <clocale>
#include <string>

namespace ov {
namespace test {

class GermanDesktop {
public:
    GermanDesktop() : m_before(std::setlocale(LC_ALL, nullptr))
    {
        m_available = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        CWinApp::UseDecimalPointNumbers();
    }
    ~GermanDesktop() { std::setlocale(LC_ALL, m_before.c_str()); }
    GermanDesktop(const GermanDesktop&) = delete;
    GermanDesktop& operator=(const GermanDesktop&) = delete;

    // Whether de_DE.UTF-8 is generated (scripts/install-deps does it).
    bool Available() const { return m_available; }

private:
    std::string m_before;
    bool m_available = false;
};

} // namespace test
} // namespace ov
