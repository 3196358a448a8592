/*
 * Registers the font substitutes and checks, for three named faces, both the list Qt holds and the
 * family it really draws with, which needs the free fonts installed.
 */
#include "Resources/TextFontSubstitutes.h"

#include <gtest/gtest.h>

#include <QtGui/QFont>
#include <QtGui/QFontInfo>

namespace ov {
namespace {

TEST(TextFontSubstitutesTest, NamedFacesDrawWithTheInstalledFreeFonts)
{
    struct Case {
        const char* named;
        const char* drawn;
    };
    RegisterTextFontSubstitutes();
    // Registering again must not list a face twice; the count of 1 below checks it.
    RegisterTextFontSubstitutes();
    for (const Case& c : { Case{ "Times New Roman", "Liberation Serif" }, Case{ "Arial", "Liberation Sans" },
                           Case{ "Geneva", "DejaVu Sans" } }) {
        const QString named = QString::fromUtf8(c.named);
        // Qt keeps the substitutes lower-cased.
        EXPECT_EQ(QFont::substitutes(named).count(QString::fromUtf8(c.drawn).toLower()), 1) << c.named;
        EXPECT_EQ(QFontInfo(QFont(named, 12)).family(), QString::fromUtf8(c.drawn)) << c.named;
    }
}

} // namespace
} // namespace ov
