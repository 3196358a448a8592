#pragma once

// The version of what the sample generator draws. It is raised with every
// change to the pages, shapes, degradation, framing or cuts the generator
// makes, so that a network's report, which records the version its samples
// were made by, shows whether today's generator still makes them: a network
// whose report holds another version (or none) is out of date. The tools'
// tests hold a hash of the drawing sources against the version it was
// raised for, so that a change to them without a new version fails.
//
// The pages of text lines and their objects (TextLinePage, TextObjects),
// which only the character network's source draws, have a version of their
// own: it stands for all that those samples come from, the text-line files
// and every other drawing source alike, and rises with a change to any of
// them, where the version of the other sources rises only with a change to
// what their networks' samples come from (all but the text-line files).
//
// The pages of hand-written signs (the source "hand-signs": the staff-sign
// pages with clefs and time signs of HandDrawnSigns), which only the
// networks drawing from that source draw, have a version of their own in
// the same way: it rises with a change to any drawing source but the
// text-line files, the hand-drawn signs included, which the version of the
// other sources leaves out.

#include <QStringList>

namespace ov::samples {

constexpr int kGeneratorVersion = 2;
constexpr int kTextLinesGeneratorVersion = 3;
constexpr int kHandSignsGeneratorVersion = 1;

// The source of the text-line pages.
inline QString TextLinesSource()
{
    return QStringLiteral("text-lines");
}

// The source of the hand-written signs' pages.
inline QString HandSignsSource()
{
    return QStringLiteral("hand-signs");
}

// The version of the samples of a recipe drawing from the sources.
inline int GeneratorVersionFor(const QStringList& sources)
{
    if (sources.contains(TextLinesSource()))
        return kTextLinesGeneratorVersion;
    return sources.contains(HandSignsSource()) ? kHandSignsGeneratorVersion : kGeneratorVersion;
}

} // namespace ov::samples
