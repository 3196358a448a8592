#pragma once

// Hand-built score-file bytes for the score model's tests.

#include "Mac/MacMFC/WinTypes.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Score.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace ov::test {

// Appends big-endian values and variable-length quantities; Record frames
// a body with its 10-byte head.
class ByteBuilder {
public:
    ByteBuilder& U8(unsigned value)
    {
        m_bytes.push_back(static_cast<BYTE>(value));
        return *this;
    }
    ByteBuilder& U16(unsigned value) { return U8(value >> 8).U8(value & 0xFF); }
    ByteBuilder& U32(DWORD value) { return U16(value >> 16).U16(value & 0xFFFF); }
    ByteBuilder& Text(const std::string& text)
    {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    ByteBuilder& Bytes(const std::vector<BYTE>& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // A variable-length quantity: seven bits a byte, most significant
    // first, every byte but the last with its top bit set.
    ByteBuilder& VarLen(DWORD value)
    {
        std::vector<BYTE> groups{ static_cast<BYTE>(value & 0x7F) };
        for (value >>= 7; value != 0; value >>= 7)
            groups.insert(groups.begin(), static_cast<BYTE>(0x80 | (value & 0x7F)));
        return Bytes(groups);
    }
    ByteBuilder& Header(DWORD signature, unsigned version) { return U32(signature).U16(version); }
    // A record whose length field says length (the whole record by default).
    ByteBuilder& Record(DWORD kind, DWORD id, const std::vector<BYTE>& body, int length = -1)
    {
        const auto stored = length < 0 ? static_cast<unsigned>(body.size() + 10) : static_cast<unsigned>(length);
        return U32(kind).U16(stored).U32(id).Bytes(body);
    }

    const std::vector<BYTE>& Get() const { return m_bytes; }
    int Size() const { return static_cast<int>(m_bytes.size()); }

private:
    std::vector<BYTE> m_bytes;
};

// The kind of a four-character tag known only at run time.
inline DWORD KindOf(const std::string& tag)
{
    DWORD kind = 0;
    for (std::size_t i = 0; i < 4; ++i)
        kind = kind << 8 | static_cast<BYTE>(i < tag.size() ? tag[i] : ' ');
    return kind;
}

// The body of a 'stem' record of the present version: a quarter in the slot
// of the event, stem length 1792, holding the notes.
inline std::vector<BYTE> StemRecordOf(DWORD eventId, int slot, const std::vector<DWORD>& noteIds)
{
    ByteBuilder bytes;
    // Event, slot, permanent voice, code, dots, order key, fermata and its
    // length, hidden, no recognition rectangle.
    bytes.U32(eventId).U8(static_cast<unsigned>(slot)).U8(0xFF).U16(4).U8(0).U8(static_cast<unsigned>(slot + 1));
    bytes.U8(0).U8(50).U8(0).U16(0xFFFF);
    // Articulation bytes 0 to 9, 12, 10, 11, 13, 14; length; half-beam.
    for (int index = 0; index < 10; ++index)
        bytes.U8(0);
    bytes.U8(15).U8(50).U8(30).U8(0).U8(0).U32(1792).U8(1);
    bytes.U16(static_cast<unsigned>(noteIds.size()));
    for (const DWORD id : noteIds)
        bytes.U32(id);
    return bytes.U16(0).Get();
}

// The body of a 'note' record of the present version: the head of the stem
// at the position with the accidental, its cached step, alteration and
// pitch, no ties or glissandi, velocity 85, head shape 0, no recognition
// rectangle.
inline std::vector<BYTE> NoteRecordOf(DWORD stemId, int position, int accidental, int step, int alteration, int pitch)
{
    ByteBuilder bytes;
    bytes.U32(stemId).U32(static_cast<DWORD>(position)).U8(static_cast<unsigned>(accidental));
    bytes.U8(static_cast<BYTE>(step)).U8(static_cast<BYTE>(alteration)).U8(static_cast<BYTE>(pitch));
    bytes.U16(4).U32(0).U32(0).U32(0).U32(0);
    return bytes.U8(85).U8(0).U16(0xFFFF).Get();
}

inline std::vector<BYTE> Filled(int count, BYTE value = 0xAB)
{
    return std::vector<BYTE>(static_cast<std::size_t>(count), value);
}

// A reader of the body in a file of the version, past the header.
inline std::unique_ptr<CENFReader> ReaderOf(const std::vector<BYTE>& body, WORD version)
{
    const std::vector<BYTE> file = ByteBuilder().Header(MakeKind("ENF "), version).Bytes(body).Get();
    auto reader = std::make_unique<CENFReader>(file.data(), static_cast<int>(file.size()), nullptr);
    reader->ReadHeader();
    return reader;
}

// What the writer holds so far.
inline std::vector<BYTE> WrittenBytes(const CENFWriter& writer)
{
    return std::vector<BYTE>(writer.GetData(), writer.GetData() + writer.GetPosition());
}

// The score saved as a file; false when it could not be saved.
inline bool SaveScoreBytes(CScore& score, std::vector<BYTE>& bytes, bool includedOnly = false)
{
    CENFWriter writer;
    if (!score.Save(writer, includedOnly))
        return false;
    bytes = WrittenBytes(writer);
    return true;
}

// When OV_FUZZ_SEEDS names a folder (scripts/fuzz sets it), keeps the bytes
// there, named by their SHA-1, as a seed for the score-file fuzz targets.
inline void KeepFuzzSeed(const std::vector<BYTE>& bytes)
{
    const QString folder = qEnvironmentVariable("OV_FUZZ_SEEDS");
    if (folder.isEmpty())
        return;
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    QDir().mkpath(folder);
    QFile file(folder + '/' + QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
}

// Reads body as the body of one record (kind, id) in a file of the version
// into object, anything with ReadBody(CENFReader&): whether the reader stayed
// sound. atEnd, when given, tells whether the body ended where its record does.
template <class T>
bool ReadRecordBody(T& object, DWORD kind, DWORD id, WORD version, const std::vector<BYTE>& body,
                    bool* atEnd = nullptr)
{
    const std::vector<BYTE> file = ByteBuilder().Header(MakeKind("ENF "), version).Record(kind, id, body).Get();
    CENFReader reader(file.data(), static_cast<int>(file.size()), nullptr);
    reader.ReadHeader();
    DWORD readKind = 0;
    WORD length = 0;
    DWORD readId = 0;
    if (!reader.ReadRecordHead(readKind, length, readId))
        return false;
    object.ReadBody(reader);
    if (atEnd != nullptr)
        *atEnd = reader.GetPosition() == reader.GetSize();
    return !reader.IsCorrupt();
}

} // namespace ov::test
