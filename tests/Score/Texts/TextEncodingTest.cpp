/*
 * Checks the conversion of stored text to and from UTF-8 by encoding number, and the detection of
 * the Japanese encoding when the number alone does not settle it. Number 1 is a single-byte
 * Western encoding, 2 is Japanese and 3 is UTF-8. Japanese text is decoded with whichever codec
 * the detection names, but is encoded as Shift-JIS. Expected bytes come from Qt's own codecs
 * through Encoded, or are written out where a case depends on single bytes.
 */
#include "Score/Texts/TextEncoding.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Texts/JapaneseTextDetection.h"

#include <QString>
#include <QTextCodec>

#include <gtest/gtest.h>

#include <string>

namespace ov {
namespace {

// "楽譜とピアノ" (score and piano): kanji, hiragana and katakana.
const QString kJapanese = QString::fromUtf8("\xE6\xA5\xBD\xE8\xAD\x9C\xE3\x81\xA8\xE3\x83\x94\xE3\x82\xA2\xE3\x83\x8E");

// An empty result means that this Qt build lacks the codec, which lets the caller skip instead of
// failing.
std::string Encoded(const char* codecName, const QString& text)
{
    QTextCodec* codec = QTextCodec::codecForName(codecName);
    if (codec == nullptr)
        return std::string();
    const QByteArray bytes = codec->fromUnicode(text);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// The numbers 0 and 200 leave the UTF-8 bytes as they are, just like 3. Plain ASCII passes through
// the Japanese path unchanged.
TEST(TextEncodingTest, DecodesEachStoredEncoding)
{
    struct Case {
        std::string stored;
        int encoding;
        std::string utf8;
    };
    const Case cases[] = {
        { "\xE9t\xE9", 1, "\xC3\xA9t\xC3\xA9" },
        { "\xC3\xA9", 3, "\xC3\xA9" },
        { "\xC3\xA9", 0, "\xC3\xA9" },
        { "\xC3\xA9", 200, "\xC3\xA9" },
        { "", 1, "" },
        { "plain", 2, "plain" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeToUtf8Text(c.stored, c.encoding), c.utf8) << c.encoding;
}

TEST(TextEncodingTest, RecognisesEachJapaneseEncoding)
{
    struct Case {
        const char* codec;
        const char* detected;
    };
    for (const Case& c : { Case{ "Shift_JIS", "Shift_JIS" }, Case{ "EUC-JP", "EUC-JP" },
                           Case{ "ISO-2022-JP", "ISO-2022-JP" } }) {
        const std::string stored = Encoded(c.codec, kJapanese);
        // The skip leaves the whole test, so the encodings after a missing one are not tried
        // either.
        if (stored.empty())
            GTEST_SKIP() << "Qt has no codec " << c.codec;
        EXPECT_EQ(DetectJapaneseCodecName(stored), QByteArray(c.detected)) << c.codec;
        EXPECT_EQ(DecodeToUtf8Text(stored, kEncodingJapanese), Utf8(kJapanese)) << c.codec;
    }
}

// Shift_JIS is the answer when nothing points elsewhere, as for empty or ASCII text. EUC-JP needs
// complete, well-formed sequences: 0x82 cannot start one, and 0x8F calls for two more bytes.
// ISO-2022-JP needs a full escape sequence, so a lone escape byte is not enough.
TEST(TextEncodingTest, JapaneseDetectionOfEdgeCases)
{
    EXPECT_EQ(DetectJapaneseCodecName(""), QByteArray("Shift_JIS"));
    EXPECT_EQ(DetectJapaneseCodecName("ascii"), QByteArray("Shift_JIS"));
    // Half-width katakana: single bytes in Shift-JIS, prefixed by 0x8E in EUC-JP.
    EXPECT_EQ(DetectJapaneseCodecName("\xB1\xB2"), QByteArray("EUC-JP")) << "a well-formed EUC-JP pair";
    EXPECT_EQ(DetectJapaneseCodecName("\xB1"), QByteArray("Shift_JIS")) << "an EUC-JP pair cut short";
    EXPECT_EQ(DetectJapaneseCodecName("\x8E\xB1"), QByteArray("EUC-JP"));
    EXPECT_EQ(DetectJapaneseCodecName("\x82\xA0"), QByteArray("Shift_JIS"));
    EXPECT_EQ(DetectJapaneseCodecName("\x8F\xA1"), QByteArray("Shift_JIS")) << "a supplementary character cut short";
    EXPECT_EQ(DetectJapaneseCodecName("a\x1B(Bb"), QByteArray("ISO-2022-JP"));
    EXPECT_EQ(DetectJapaneseCodecName("\x1B"), QByteArray("Shift_JIS"));
}

TEST(TextEncodingTest, EncodesUtf8IntoEachEncoding)
{
    EXPECT_EQ(EncodeUtf8Text("\xC3\xA9", 1), "\xE9");
    EXPECT_EQ(EncodeUtf8Text("\xC3\xA9", 3), "\xC3\xA9");
    EXPECT_EQ(EncodeUtf8Text(Utf8(kJapanese), 2), Encoded("Shift_JIS", kJapanese));
}

TEST(TextEncodingTest, ConvertsBetweenEncodings)
{
    EXPECT_EQ(ConvertTextEncoding(std::string("\xE9"), 1, 3), "\xC3\xA9");
    EXPECT_EQ(ConvertTextEncoding(std::string("\xC3\xA9"), 3, 1), "\xE9");
    // With equal encodings the byte comes back unchanged, although it is not valid UTF-8 on its
    // own.
    EXPECT_EQ(ConvertTextEncoding(std::string("\xE9"), 1, 1), "\xE9");
    EXPECT_EQ(ConvertTextEncoding(Encoded("EUC-JP", kJapanese), 2, 3), Utf8(kJapanese));
    EXPECT_STREQ(ConvertTextEncoding(CString("\xE9t\xE9"), 1, 3), "\xC3\xA9t\xC3\xA9");
}

} // namespace
} // namespace ov
