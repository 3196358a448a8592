#pragma once

// The exceptions of the network library. A malformed blob raises
// FileReadException; its text says what was wrong, for the log.

#include <exception>
#include <string>

namespace ov::tarvix {

class Exception : public std::exception {
public:
    explicit Exception(std::string message = "tarvix exception") : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

class IOException : public virtual Exception {
public:
    IOException() = default;
};

class FileException : public virtual Exception {
public:
    FileException() = default;
};

class FileReadException : public IOException, public FileException {
public:
    explicit FileReadException(std::string reason = "malformed network blob") : Exception(std::move(reason)) {}
};

} // namespace ov::tarvix
