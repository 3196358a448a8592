#pragma once

// Runs what a scope does as an ordinary user when the tests run as root, so
// that a file or folder without write (or read) permission refuses the
// program as it refuses a user. The real and effective ids change (access
// checks go by the real one); the saved ids stay root's, so the scope's end
// takes them back. Whatever the scope touches must be reachable for
// others (a folder the test made for itself is 0700 until it opens it).

#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

namespace ov::test {

class UnprivilegedScope {
public:
    UnprivilegedScope() : m_root(::geteuid() == 0)
    {
        if (m_root) {
            EXPECT_EQ(::setresgid(kNobody, kNobody, 0), 0);
            EXPECT_EQ(::setresuid(kNobody, kNobody, 0), 0);
        }
    }
    ~UnprivilegedScope()
    {
        if (m_root) {
            EXPECT_EQ(::setresuid(0, 0, 0), 0);
            EXPECT_EQ(::setresgid(0, 0, 0), 0);
        }
    }
    UnprivilegedScope(const UnprivilegedScope&) = delete;
    UnprivilegedScope& operator=(const UnprivilegedScope&) = delete;

private:
    static constexpr uid_t kNobody = 65534;

    bool m_root;
};

} // namespace ov::test
