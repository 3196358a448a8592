#pragma once

// A small Standard MIDI File parser of the tests' own, independent of the
// program's reader: the header's numbers and every chunk's events with
// their absolute ticks and bytes.

#include "Mac/MacMFC/WinTypes.h"

#include <QtCore/QByteArray>

#include <string>
#include <utility>
#include <vector>

namespace ov::test {

// One event as the file has it: absolute tick and its bytes from the
// status byte on.
struct FileEvent {
    LONG tick = 0;
    std::vector<BYTE> bytes;
};
using FileChunk = std::vector<FileEvent>;

struct ParsedFile {
    int format = -1;
    int trackCount = -1;
    int division = -1;
    std::vector<FileChunk> chunks;
    std::string error;
};

// A small independent parser of the file's chunks and events. By default it
// refuses running status, so that every event is seen to carry its own
// status byte; allowed, a data byte in place of a status repeats the last
// channel status, which the event's bytes then show.
class FileParser {
public:
    explicit FileParser(QByteArray bytes, bool runningStatus = false)
        : m_bytes(std::move(bytes)), m_bRunningStatus(runningStatus)
    {
    }

    ParsedFile Parse()
    {
        ParsedFile file;
        if (Take(4) != "MThd" || Number(4) != 6) {
            file.error = "no header";
            return file;
        }
        file.format = static_cast<int>(Number(2));
        file.trackCount = static_cast<int>(Number(2));
        file.division = static_cast<int>(Number(2));
        while (m_at < m_bytes.size()) {
            if (Take(4) != "MTrk") {
                file.error = "no track chunk";
                return file;
            }
            const int length = static_cast<int>(Number(4));
            const int end = m_at + length;
            if (end > m_bytes.size()) {
                file.error = "chunk past the end";
                return file;
            }
            FileChunk chunk;
            LONG tick = 0;
            m_running = 0;
            while (m_at < end && file.error.empty()) {
                tick += VarLen();
                FileEvent event;
                event.tick = tick;
                BYTE status = Byte();
                if (status < 0x80 && m_bRunningStatus && m_running != 0) {
                    --m_at;
                    status = m_running;
                } else if (status < 0x80) {
                    file.error = "running status";
                } else if (status < 0xF0) {
                    m_running = status;
                }
                event.bytes.push_back(status);
                int count = 0;
                if (status == 0xFF) {
                    event.bytes.push_back(Byte());
                    count = VarLen();
                    event.bytes.push_back(static_cast<BYTE>(count));
                } else if (status == 0xF0 || status == 0xF7) {
                    count = VarLen();
                } else {
                    count = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
                }
                for (int index = 0; index < count; ++index)
                    event.bytes.push_back(Byte());
                chunk.push_back(event);
            }
            if (m_at != end && file.error.empty())
                file.error = "events past the chunk";
            file.chunks.push_back(chunk);
        }
        return file;
    }

private:
    QByteArray Take(int count)
    {
        const QByteArray part = m_bytes.mid(m_at, count);
        m_at += count;
        return part;
    }
    BYTE Byte() { return m_at < m_bytes.size() ? static_cast<BYTE>(m_bytes[m_at++]) : 0; }
    DWORD Number(int count)
    {
        DWORD value = 0;
        for (int index = 0; index < count; ++index)
            value = (value << 8) | Byte();
        return value;
    }
    int VarLen()
    {
        int value = 0;
        for (int index = 0; index < 4; ++index) {
            const BYTE byte = Byte();
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0)
                break;
        }
        return value;
    }

    QByteArray m_bytes;
    bool m_bRunningStatus;
    BYTE m_running = 0;
    int m_at = 0;
};

} // namespace ov::test
