/*
 * Turns a sample set into one little-endian block of bytes and back, and counts its samples by
 * class. Write stores what ToBytes builds, and Read hands the whole file to FromBytes, so the
 * layout lives in those two methods alone and both must change together. FromBytes checks the
 * header and the exact length before it makes room for samples, and fills the set only once the
 * last record has passed. Failures go through one helper that records the reason and returns
 * false.
 */
#include "net-samples/SampleSet.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

namespace ov::samples {

namespace {

constexpr char kSampleMagic[8] = { 'O', 'V', 'N', 'E', 'T', 'S', 'M', 'P' };
constexpr quint32 kSampleVersion = 1;
constexpr quint32 kSampleMaxName = 256;
// The bytes of one stored sample after its input.
constexpr int kSampleTailBytes = 2 + 1 + 1 + 4 * 4 + 4;
// 841 input bytes and a tail of 24 make 865 bytes a record. FromBytes multiplies the count by
// this, so a field added to the record must be added here too, or every file is refused.
constexpr int kSampleRecordBytes = kSampleBytes + kSampleTailBytes;
// The bounds of a stored rectangle: a size the network library cuts, a
// corner on a page of sensible size.
constexpr qint32 kSampleMaxSide = 32767;
constexpr qint32 kSampleMaxCorner = 1 << 20;

bool Fail(QString* error, const QString& text)
{
    // Callers may pass no error string; the result is false either way, so a caller can report and
    // return in one statement.
    if (error)
        *error = text;
    return false;
}

} // namespace

QByteArray CSampleSet::ToBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Raw writes put no length in front, unlike streaming a byte array, so the reader must know
    // the size or find it in the header.
    out.writeRawData(kSampleMagic, sizeof kSampleMagic);
    const QByteArray name = net.toUtf8().left(static_cast<int>(kSampleMaxName));
    out << kSampleVersion << static_cast<quint32>(name.size());
    out.writeRawData(name.constData(), name.size());
    out << static_cast<quint8>(split) << static_cast<quint32>(samples.size());
    for (const NetSample& sample : samples) {
        out.writeRawData(reinterpret_cast<const char*>(sample.input.data()), kSampleBytes);
        out << static_cast<qint16>(sample.code) << static_cast<quint8>(sample.source) << static_cast<quint8>(sample.degraded ? 1 : 0)
            << static_cast<qint32>(sample.rect.x()) << static_cast<qint32>(sample.rect.y()) << static_cast<qint32>(sample.rect.width())
            << static_cast<qint32>(sample.rect.height()) << static_cast<quint32>(sample.pageSeed);
    }
    return bytes;
}

bool CSampleSet::Write(const QString& path, QString* error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(error, "cannot write " + path + ": " + file.errorString());
    const QByteArray bytes = ToBytes();
    // Until commit succeeds the bytes are in a temporary file, so a failed write leaves an earlier
    // file at this path as it was.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return Fail(error, "cannot write " + path + ": " + file.errorString());
    return true;
}

bool CSampleSet::Read(const QString& path, QString* error)
{
    samples.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error, "cannot read " + path + ": " + file.errorString());
    return FromBytes(file.readAll(), error);
}

bool CSampleSet::FromBytes(const QByteArray& bytes, QString* error)
{
    samples.clear();
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    char magic[sizeof kSampleMagic] = {};
    if (in.readRawData(magic, sizeof magic) != static_cast<int>(sizeof magic) || !std::equal(magic, magic + sizeof magic, kSampleMagic))
        return Fail(error, "not a sample set");
    quint32 version = 0, nameLength = 0;
    in >> version >> nameLength;
    if (in.status() != QDataStream::Ok || version != kSampleVersion)
        return Fail(error, "unknown sample set version");
    if (nameLength > kSampleMaxName)
        return Fail(error, "network name too long");
    QByteArray name(static_cast<int>(nameLength), '\0');
    if (in.readRawData(name.data(), name.size()) != name.size())
        return Fail(error, "sample set truncated");
    // Decoding replaces malformed bytes with U+FFFD, which encodes differently, so only
    // well-formed names survive the round trip unchanged.
    if (QString::fromUtf8(name).toUtf8() != name)
        return Fail(error, "the network name is not UTF-8");
    quint8 splitByte = 0;
    quint32 count = 0;
    in >> splitByte >> count;
    if (in.status() != QDataStream::Ok)
        return Fail(error, "sample set truncated");
    if (splitByte > 1)
        return Fail(error, "unknown split");
    const qint64 header = in.device()->pos();
    // The product is taken in 64 bits, so a huge count cannot wrap. Two samples need exactly 1730
    // bytes after the header; because this comes before the vector is sized, a false count cannot
    // ask for more memory than the file justifies.
    if (static_cast<qint64>(count) * kSampleRecordBytes != bytes.size() - header)
        return Fail(error, QString("the sample set holds %1 bytes of samples, not the %2 of its %3 samples")
                               .arg(bytes.size() - header).arg(static_cast<qint64>(count) * kSampleRecordBytes).arg(count));
    std::vector<NetSample> read(count);
    for (NetSample& sample : read) {
        // The length check above ensures that every record is complete, so the reads in this loop
        // need no status check.
        in.readRawData(reinterpret_cast<char*>(sample.input.data()), kSampleBytes);
        qint16 code = 0;
        quint8 source = 0, degraded = 0;
        qint32 x = 0, y = 0, width = 0, height = 0;
        quint32 seed = 0;
        in >> code >> source >> degraded >> x >> y >> width >> height >> seed;
        if (source > static_cast<quint8>(ESampleSource::Negative) || degraded > 1)
            return Fail(error, "sample with an unknown source or state");
        if (width < 1 || width > kSampleMaxSide || height < 1 || height > kSampleMaxSide || x < -kSampleMaxCorner ||
            x > kSampleMaxCorner || y < -kSampleMaxCorner || y > kSampleMaxCorner)
            return Fail(error, "sample rectangle out of range");
        sample.code = code;
        sample.source = static_cast<ESampleSource>(source);
        sample.degraded = degraded != 0;
        sample.rect = QRect(x, y, width, height);
        sample.pageSeed = seed;
    }
    // Members are assigned only from here on; after a failure the samples are empty while net and
    // split keep their former values.
    net = QString::fromUtf8(name);
    split = static_cast<ESampleSplit>(splitByte);
    samples = std::move(read);
    return true;
}

std::map<int, int> CSampleSet::CountsPerClass() const
{
    std::map<int, int> counts;
    for (const NetSample& sample : samples)
        ++counts[sample.code];
    return counts;
}

QString CSampleSet::Summary() const
{
    std::map<int, std::pair<int, int>> counts;
    // The conditional picks one of the two counters and increments it: first for clean, second for
    // degraded. Three clean and two degraded samples of class 17 give the row 17, 5, 3, 2.
    for (const NetSample& sample : samples)
        ++(sample.degraded ? counts[sample.code].second : counts[sample.code].first);
    QString text = QString("%1 %2: %3 samples\nclass\tall\tclean\tdegraded\n")
                       .arg(net, split == ESampleSplit::Train ? "train" : "heldout")
                       .arg(samples.size());
    for (const auto& [code, pair] : counts)
        text += QString("%1\t%2\t%3\t%4\n").arg(code).arg(pair.first + pair.second).arg(pair.first).arg(pair.second);
    return text;
}

} // namespace ov::samples
