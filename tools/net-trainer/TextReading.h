#pragma once

// The character network's reading of text lines through the engine: lines
// of words and numbers met in scores ("Allegro moderato", "Ped.", "3 Str.",
// tempo marks, lyrics) are drawn in the given font designs, clean and
// degraded like scans, and read with Tarvix::RecognizeText by an engine
// whose character network holds the blob (set with SetNetworkBlob). A
// line's characters right are its characters less the edits (insertions,
// deletions, substitutions) that turn what was read into the line, spaces
// left out and look-alikes counted as equal. The thread that owns the Qt
// application (fonts).

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace ov::samples {
class CTrainingPage;
struct GlyphFont;
} // namespace ov::samples

namespace ov::trainer {

struct TextReadingResult {
    int lines = 0;
    int cleanCharacters = 0;
    int cleanRight = 0;
    int degradedCharacters = 0;
    int degradedRight = 0;

    double CleanShare() const;
    double DegradedShare() const;
};

// One line read, to look into the reading: the line, where it was drawn,
// what the engine read, and each ink object the scanner cut out of it with
// the network's two best answers, before the recogniser's rules ran.
struct TextReadingLine {
    QString text;
    QString design;
    double letter = 0.0;
    bool degraded = false;
    QString degradation; // what DegradePage did, for a degraded line
    QString read;
    int characters = 0;
    int right = 0;
    QStringList objects;
    QImage page;
};

// Draws the line in the font at the pixel size (the em) on a white page of
// its own, an em of paper around it.
samples::CTrainingPage DrawTextLine(const samples::GlyphFont& font, const QString& line, double pixelSize);

// The characters right of `read` against `truth` (class codes in order).
int CharactersRight(const std::vector<int>& truth, const std::vector<int>& read, const std::vector<std::vector<int>>& lookAlikes);

// Reads `lines` lines in the designs' fonts from the seed, each phrase clean
// in one round of the phrases and degraded in the next; nothing is read
// when no font of the designs is installed. With
// `details`, each line read is appended to it.
TextReadingResult MeasureTextReading(const std::vector<float>& blob, const std::vector<std::vector<int>>& lookAlikes,
                                     const QStringList& designs, int lines, std::uint32_t seed,
                                     std::vector<TextReadingLine>* details = nullptr);

// The report's lines on the reading.
QString TextReadingReport(const TextReadingResult& result, const QStringList& designs);

} // namespace ov::trainer
