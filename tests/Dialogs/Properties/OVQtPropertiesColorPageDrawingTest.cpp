// The score colours of the Color settings page as the score view draws
// them: a second-voice note in the second voice's colour while voices are
// coloured, and the printed look without colours unless "Print colors" is
// on.

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Pagging/ScopedAppOptions.h"
#include "Score/Pagging/ScoreContextEditFixture.h"

#include <gtest/gtest.h>

#include <QtGui/QColor>
#include <QtGui/QImage>

#include <cstdlib>

namespace ov {
namespace color_page_drawing_test {

constexpr UINT kSecondVoiceColour = 1555;
constexpr UINT kPrintColours = 1539;
// A blue-green as stored, 0x00BBGGRR.
constexpr DWORD kChosen = 0xF08010;

int PixelsOf(const QImage& image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) <= 8 && std::abs(pixel.green() - colour.green()) <= 8 &&
                std::abs(pixel.blue() - colour.blue()) <= 8)
                ++count;
        }
    }
    return count;
}

class OVQtPropertiesColorPageDrawingTest : public test::ScoreContextEditFixture {
protected:
    // The upper staff's notes of the first measure move to the second voice.
    void SecondVoiceNotes()
    {
        recorder.Begin(0);
        int moved = 0;
        const CScoreObjectList events = Measure(0)->GetChunks();
        for (CScoreObject* object : events) {
            auto* event = dynamic_cast<CVerticalEventChunk*>(object);
            auto* stem = event != nullptr ? dynamic_cast<CDurationChunk*>(event->GetVoiceChunk(0)) : nullptr;
            if (stem != nullptr) {
                stem->SetVoice(recorder, 1);
                moved += stem->GetVoice() == 1 ? 1 : 0;
            }
        }
        recorder.End();
        ASSERT_GT(moved, 0);
        score.Relayout(nullptr);
        ASSERT_TRUE(Context().Refresh());
    }

    // What the view shows with the colour settings, on screen or as
    // printed.
    QImage Paint(bool printed, bool printColours)
    {
        test::ScopedAppOptions options([printColours](IPropertiesOwner& settings) {
            settings.DefineDword(kSecondVoiceColour, false, kChosen);
            settings.DefineDword(ScoreContext::kSettingVoiceColours, false, 1);
            settings.DefineBool(kPrintColours, false, printColours);
        });
        view->preview = printed;
        view->Invalidate();
        return view->Grab();
    }
};

TEST_F(OVQtPropertiesColorPageDrawingTest, ASecondVoiceNoteTakesTheChosenColourAndPrintsItOnlyWhenAsked)
{
    SecondVoiceNotes();
    const QColor chosen(0x10, 0x80, 0xF0);
    EXPECT_GT(PixelsOf(Paint(false, false), chosen), 20) << "the screen shows the voice's colour";
    EXPECT_EQ(PixelsOf(Paint(true, false), chosen), 0) << "printed without colours";
    EXPECT_GT(PixelsOf(Paint(true, true), chosen), 20) << "printed in colour when asked";
}

} // namespace color_page_drawing_test
} // namespace ov
