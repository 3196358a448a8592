#pragma once

// Training pages the program draws: a score written as MusicXML from the
// seed (GeneratedScore.h) is imported, laid out and its first page drawn as
// it prints at 150 to 600 dpi; the truth of every symbol comes from the
// drawing calls that made it (ScoreTruthContext.h), boxes in pixels, with
// the staff rows' spacing and line ys. The thread that owns the Qt
// application; the notation font must be registered.

#include "net-samples/GeneratedScore.h"

#include <QString>

namespace ov::samples {

class CTrainingPage;
class CSampleRandom;

constexpr int kScorePageMinDpi = 150;
constexpr int kScorePageMaxDpi = 600;

// The page of the generated score (with the extras asked for) at a random
// resolution; an empty page (no symbols) with the reason in `error` when
// the score could not be imported or drawn.
CTrainingPage MakeScorePage(CSampleRandom& random, QString* error = nullptr, const ScoreExtras& extras = {});

// The same for a given MusicXML document and resolution.
CTrainingPage MakeScorePageFromXml(const QByteArray& musicXml, int dpi, QString* error = nullptr);

} // namespace ov::samples
