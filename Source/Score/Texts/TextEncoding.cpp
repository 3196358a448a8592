/*
 * Converts stored strings to and from UTF-8 with Qt's text codecs, using QString as the middle
 * form. Reading and writing choose their codec separately, because a Japanese variant can be
 * recognised only from bytes that already exist. A conversion between two other encodings decodes
 * first and then encodes, and the CString overload forwards to the std::string one. No state is
 * kept between calls.
 */
#include "Score/Texts/TextEncoding.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Texts/JapaneseTextDetection.h"

#include <QString>
#include <QTextCodec>

namespace ov {

namespace {

QTextCodec* CodecForEncoding(int encoding)
{
    if (encoding == kEncodingLatin1)
        return QTextCodec::codecForName("ISO 8859-1");
    if (encoding == kEncodingJapanese) {
        // Writing has no variant to detect: Shift-JIS is what the name means
        // where the auto-detecting codec is missing.
        QTextCodec* codec = QTextCodec::codecForName("x-JISAutoDetect");
        return codec != nullptr ? codec : QTextCodec::codecForName("Shift_JIS");
    }
    return QTextCodec::codecForName("UTF-8");
}

QTextCodec* DecoderFor(const std::string& text, int encoding)
{
    // Detection runs on each string by itself, so two strings of one score may be decoded with
    // different Japanese codecs.
    if (encoding == kEncodingJapanese)
        return QTextCodec::codecForName(DetectJapaneseCodecName(text));
    return CodecForEncoding(encoding);
}

} // namespace

std::string DecodeToUtf8Text(const std::string& text, int encoding)
{
    QTextCodec* codec = DecoderFor(text, encoding);
    if (codec == nullptr)
        return std::string();
    const QByteArray utf8 = codec->toUnicode(text.data(), static_cast<int>(text.size())).toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

std::string EncodeUtf8Text(const std::string& text, int encoding)
{
    QTextCodec* codec = CodecForEncoding(encoding);
    // An empty result can mean empty input or no codec; the caller cannot tell which.
    if (codec == nullptr)
        return std::string();
    const QByteArray encoded = codec->fromUnicode(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    return std::string(encoded.constData(), static_cast<std::size_t>(encoded.size()));
}

std::string ConvertTextEncoding(const std::string& text, int from, int to)
{
    if (from == kEncodingUtf8)
        return EncodeUtf8Text(text, to);
    if (to == kEncodingUtf8)
        return DecodeToUtf8Text(text, from);
    // Japanese to Latin-1 (2 to 1), for example, decodes by the detected variant and then encodes
    // as ISO 8859-1.
    return EncodeUtf8Text(DecodeToUtf8Text(text, from), to);
}

CString ConvertTextEncoding(const CString& text, int from, int to)
{
    const std::string bytes(static_cast<const char*>(text), static_cast<std::size_t>(text.GetLength()));
    const std::string converted = ConvertTextEncoding(bytes, from, to);
    return CString(converted.data(), static_cast<int>(converted.size()));
}

} // namespace ov
