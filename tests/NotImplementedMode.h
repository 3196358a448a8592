#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

namespace ov::test {

// Sets OV_NOT_IMPLEMENTED for one test (nullptr unsets it) and puts the old
// value back afterwards; the test environment silences the warnings otherwise.
class NotImplementedMode {
public:
    explicit NotImplementedMode(const char* mode)
        : m_had(qEnvironmentVariableIsSet(kName)), m_old(qgetenv(kName))
    {
        if (mode != nullptr)
            qputenv(kName, mode);
        else
            qunsetenv(kName);
    }
    ~NotImplementedMode()
    {
        if (m_had)
            qputenv(kName, m_old);
        else
            qunsetenv(kName);
    }
    NotImplementedMode(const NotImplementedMode&) = delete;
    NotImplementedMode& operator=(const NotImplementedMode&) = delete;

private:
    static constexpr const char* kName = "OV_NOT_IMPLEMENTED";
    bool m_had;
    QByteArray m_old;
};

} // namespace ov::test
