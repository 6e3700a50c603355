// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Dialog units in pixels for fixed test fonts, as numbers worked out by hand
// from each font's metrics: a unit is a quarter of the average width of the
// letters A-Z and a-z across and an eighth of the font's height down,
// rounded half away from zero. The fonts come with fonts-dejavu-core.
#include "framework/DialogUnits.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include <string>

namespace {

struct FontCase {
    const char* family;
    int pixelSize;
    // The font's own figures, which the numbers below were worked out from.
    int lettersWidth; // "A".."Z" "a".."z" side by side
    int height;
    // Then the grid in pixels.
    int baseX;
    int baseY;
    QSize qsoDialog;   // 155 x 106 units
    QRect addButton;   // 101, 89, 50, 14
    QRect aboutOk;     // 178, 7, 50, 14
};

const FontCase kFontCases[] = {
    // 501 / 52 = 9.63 -> 10; 155 * 10 / 4 = 387.5 -> 388; 106 * 19 / 8 = 251.75 -> 252;
    // Add: 101 * 2.5 = 252.5 -> 253 .. 151 * 2.5 = 377.5 -> 378; 89 * 19 / 8 = 211.375 -> 211 .. 103 * 19 / 8 = 244.625 -> 245.
    {"DejaVu Sans Mono", 16, 501, 19, 10, 19, {388, 252}, {253, 211, 125, 34}, {445, 17, 125, 33}},
    // 406 / 52 = 7.81 -> 8; 155 * 2 = 310; 106 * 15 / 8 = 198.75 -> 199;
    // Add: 202 .. 302; 89 * 15 / 8 = 166.875 -> 167 .. 103 * 15 / 8 = 193.125 -> 193.
    {"DejaVu Sans Mono", 13, 406, 15, 8, 15, {310, 199}, {202, 167, 100, 26}, {356, 13, 100, 26}},
    // A proportional font: 514 / 52 = 9.88 -> 10, although the font's own
    // average character width is 8.
    {"DejaVu Sans", 16, 514, 19, 10, 19, {388, 252}, {253, 211, 125, 34}, {445, 17, 125, 33}},
};

TEST(DialogUnits, PixelsOfFixedTestFonts)
{
    for (const FontCase& c : kFontCases) {
        SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.pixelSize) + " px");
        QFont font(QString::fromLatin1(c.family));
        font.setPixelSize(c.pixelSize);
        ASSERT_EQ(QFontInfo(font).family().toStdString(), c.family) << "the test font is missing";
        const QFontMetrics metrics(font);
        ASSERT_EQ(metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
                  c.lettersWidth)
            << "the test font measures differently here";
        ASSERT_EQ(metrics.height(), c.height) << "the test font measures differently here";

        const DialogUnits units(font);
        EXPECT_EQ(units.BaseX(), c.baseX);
        EXPECT_EQ(units.BaseY(), c.baseY);
        EXPECT_EQ(QSize(units.ToPixelsX(155), units.ToPixelsY(106)), c.qsoDialog);
        EXPECT_EQ(units.ToPixels(101, 89, 50, 14), c.addButton);
        EXPECT_EQ(units.ToPixels(178, 7, 50, 14), c.aboutOk);
    }
}

} // namespace
