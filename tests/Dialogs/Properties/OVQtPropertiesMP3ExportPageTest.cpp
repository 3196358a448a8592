// The MP3 Export page on the program's option set: a fresh profile's
// values, the volume box's steps and limit, and the choices OK stores
// reaching the MP3 writer's parameters.

#include "Dialogs/Properties/OVQtPropertiesMP3ExportPage.h"

#include "Dialogs/SettingsPageFixture.h"
#include "MIDI/MP3Encoder/MP3EncoderParameters.h"

#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>

namespace ov {
namespace {

// Opens the MP3 Export page twice over: one test reads the controls and cancels, the other changes
// them, presses OK and builds MP3EncoderParameters from the same owner. That second path runs from
// combo index to stored option to encoder value, so it fails if the page and the writer disagree
// on what an index means. Controls are addressed by numeric id, and 8371 is also the option the
// volume is stored under.
class OVQtPropertiesMP3ExportPageTest : public test::SettingsPageTest {};

TEST_F(OVQtPropertiesMP3ExportPageTest, AFreshProfileShowsTheDefaults)
{
    QString channels, bitrate, quality;
    double volume = 0.0, step = 0.0, maximum = 0.0;
    int decimals = 0;
    RunProgramPreferences({[&](QWidget* modal) {
                              channels = Control<QComboBox>(modal, 8368)->currentText();
                              bitrate = Control<QComboBox>(modal, 8369)->currentText();
                              quality = Control<QComboBox>(modal, 8370)->currentText();
                              auto* gain = Control<QDoubleSpinBox>(modal, 8371);
                              volume = gain->value();
                              step = gain->singleStep();
                              decimals = gain->decimals();
                              // QDoubleSpinBox clamps what it is given, so asking for 99 and
                              // reading the value back yields the upper limit. This has to follow
                              // the read of the initial volume, which it overwrites; Cancel then
                              // drops the edit.
                              gain->setValue(99.0);
                              maximum = gain->value();
                              BoxButton(modal, QDialogButtonBox::Cancel)->click();
                          }},
                          OVQtPropertiesMP3ExportPage::kPageId);
    EXPECT_EQ(channels, QStringLiteral("Joint Stereo"));
    EXPECT_EQ(bitrate, QStringLiteral("224 kbit/s (High quality)"));
    EXPECT_EQ(quality, QStringLiteral("Good quality, fast"));
    EXPECT_DOUBLE_EQ(volume, 0.4);
    EXPECT_DOUBLE_EQ(step, 0.2);
    EXPECT_EQ(decimals, 1);
    EXPECT_DOUBLE_EQ(maximum, 10.0) << "the volume cannot exceed 10";
}

TEST_F(OVQtPropertiesMP3ExportPageTest, TheChoicesReachTheMp3Writer)
{
    EXPECT_EQ(RunProgramPreferences({[](QWidget* modal) {
                                        Control<QComboBox>(modal, 8368)->setCurrentIndex(0);
                                        Control<QComboBox>(modal, 8369)->setCurrentIndex(2);
                                        Control<QComboBox>(modal, 8370)->setCurrentIndex(2);
                                        // One step up uses the box's own step size, so the fresh
                                        // 0.4 becomes 0.6.
                                        Control<QDoubleSpinBox>(modal, 8371)->stepBy(1);
                                        BoxButton(modal, QDialogButtonBox::Ok)->click();
                                    }},
                                    OVQtPropertiesMP3ExportPage::kPageId),
              IDOK);
    // Read after OK, from the owner the dialog has just written. Indices 0, 2 and 2 must arrive as
    // mono, 256 and quality 2.
    const MP3EncoderParameters parameters = MP3EncoderParameters::FromOptions(&Owner());
    EXPECT_EQ(parameters.mode, MP3EncoderParameters::kMono);
    EXPECT_EQ(parameters.bitrate, 256);
    EXPECT_EQ(parameters.quality, 2);
    // Compared with a tolerance because 0.4 and 0.2 have no exact binary form, so their sum may
    // differ from 0.6 in the last digits.
    EXPECT_NEAR(Options().GetDouble(8371), 0.6, 1e-9) << "stored, one step of 0.2 up";
}

} // namespace
} // namespace ov
