// CMidiKaraokeView: drawing the ball band and the lines at the play tick.

#include "MIDI/Views/Karaoke/MidiKaraokeView.h"

#include "MIDI/Model/Midi.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ov {

namespace {

constexpr UINT kKaraokeSyllableFormat = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;
constexpr double kKaraokeHalfPi = 1.5707963267948966;

// One 8-bit channel of the colour.
int KaraokeChannel(COLORREF colour, int shift)
{
    return static_cast<int>((colour >> shift) & 0xFF);
}

} // namespace

COLORREF CMidiKaraokeView::FadedColour(int x, int ballX) const
{
    if (x <= 0)
        return m_background;
    // Left of the ball a syllable fades toward the background; right of it,
    // or with the ball at the left edge, it keeps the text colour.
    const double share = ballX > 0 ? std::clamp(static_cast<double>(x) / ballX, 0.0, 1.0) : 1.0;
    COLORREF colour = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int b = KaraokeChannel(m_background, shift);
        const int t = KaraokeChannel(m_lyricText, shift);
        const int value = b + static_cast<int>((t - b) * share);
        colour |= static_cast<COLORREF>(std::clamp(value, 0, 255)) << shift;
    }
    return colour;
}

void CMidiKaraokeView::DrawLyrics(CDC& dc, LONG tick)
{
    CRect client;
    GetClientRect(&client);
    const CRect area(0, 0, client.Width(), client.Height());
    dc.FillSolidRect(&area, m_background);
    CFont* previousFont = dc.SelectFont(&m_font);
    dc.SetBkColor(m_background);
    const CMidi* model = GetMidi();
    if (model == nullptr) {
        dc.SelectFont(previousFont);
        return;
    }
    const int width = area.Width();
    const int margin = width / 10;
    const int band = area.Height() / 3;

    int ballX = margin;
    if (m_bBallScrolling != 0) {
        int sum = -1;
        int count = 0;
        for (TKaraokeLine& line : m_lines) {
            if (line.track == nullptr || line.height <= 0)
                continue;
            sum += line.GetPosition(tick, true);
            ++count;
        }
        const int position = count > 0 ? sum / count : -1;
        // A page is the width less a tenth; a view without width still
        // moves by a pixel.
        const int page = std::max(1, width - margin);
        int offset = m_nCommonOffset;
        while (-margin < offset && position - offset < margin) {
            offset -= page;
            if (offset < -margin) {
                offset = -margin;
                break;
            }
        }
        while (position - offset > width - margin)
            offset += page;
        m_nCommonOffset = offset;
        ballX = position - offset;
    }

    // The ball bounces once per period q: at the bottom of the band at the
    // even multiples of q, at its top at the odd ones.
    const int period = std::max(1, model->GetDivision() / std::max(1, m_nBallFactor));
    const int lift = static_cast<int>(std::fabs(std::sin(tick * kKaraokeHalfPi / period)) * (band - kBallSize));
    m_nBallLeft = ballX;
    m_nBallTop = band - lift - kBallSize;
    const CRect ball(m_nBallLeft, m_nBallTop, m_nBallLeft + kBallSize, m_nBallTop + kBallSize);
    dc.DrawBitmap(&ball, &m_ball, nullptr);

    const COLORREF previousText = dc.GetTextColor();
    int top = band;
    for (TKaraokeLine& line : m_lines) {
        if (line.track == nullptr || line.height <= 0)
            continue;
        const int offset = m_bBallScrolling != 0 ? m_nCommonOffset : line.GetPosition(tick, true) - ballX;
        line.offset = offset;
        const int count = static_cast<int>(line.syllables.size());
        const int current = line.current;
        auto draw = [&](const TKaraokeSyllable& syllable, COLORREF colour) {
            CRect box(syllable.xLeft - offset, top, syllable.xRight - offset, top + line.height);
            dc.SetTextColor(colour);
            dc.DrawTextString(GetSyllableText(syllable), &box, kKaraokeSyllableFormat);
        };
        if (current >= 0 && current < count)
            draw(line.syllables[static_cast<std::size_t>(current)], m_currentLyric);
        for (int i = std::min(current, count) - 1; i >= 0; --i) {
            const TKaraokeSyllable& syllable = line.syllables[static_cast<std::size_t>(i)];
            if (syllable.xRight - offset < area.left)
                break;
            draw(syllable, FadedColour((syllable.xLeft + syllable.xRight) / 2 - offset, ballX));
        }
        for (int i = std::max(current, -1) + 1; i < count; ++i) {
            const TKaraokeSyllable& syllable = line.syllables[static_cast<std::size_t>(i)];
            if (syllable.xLeft - offset > area.right)
                break;
            draw(syllable, m_lyricText);
        }
        top += line.height;
    }
    dc.SetTextColor(previousText);
    dc.SelectFont(previousFont);
}

} // namespace ov
