/*
 * Checks what callers can count on from the bitmap catalogue: the size of each listed number, one
 * kept image per number, no result for unknown numbers, and a pressed face that mirrors the
 * shading of its normal one. Two tables drive the loops, one of sizes and one of normal and
 * pressed pairs, while two pixel helpers turn the drawn look into numbers to compare. Labels are
 * drawn with fonts, so a Qt GUI application must exist before the tests run.
 */
#include "resources/bitmaps.h"

#include <gtest/gtest.h>

#include <QColor>
#include <utility>

namespace orvane::resources {
namespace {

struct SizeCase {
    int number;
    ui::Size size;
};

// 320 and 101 stand here but not in kPairs, so the pressed-face test leaves them out.
constexpr SizeCase kSizes[] = {
    {111, {105, 40}}, {110, {105, 40}}, {109, {105, 40}}, {108, {105, 40}}, {107, {105, 40}},
    {106, {105, 40}}, {113, {105, 40}}, {112, {105, 40}}, {105, {105, 40}}, {104, {105, 40}},
    {320, {105, 40}}, {283, {200, 50}}, {282, {200, 50}}, {285, {200, 50}}, {284, {200, 50}},
    {262, {200, 50}}, {261, {200, 50}}, {279, {200, 50}}, {278, {200, 50}}, {439, {200, 50}},
    {438, {200, 50}}, {526, {200, 50}}, {525, {200, 50}}, {137, {158, 41}}, {136, {158, 41}},
    {101, {32, 32}},
};

// Normal face, pressed face.
constexpr std::pair<int, int> kPairs[] = {{111, 110}, {109, 108}, {107, 106}, {113, 112},
                                          {105, 104}, {283, 282}, {285, 284}, {262, 261},
                                          {279, 278}, {439, 438}, {526, 525}, {137, 136}};

int lightness(const QImage& img, int x, int y) {
    return img.pixelColor(x, y).lightness();
}

// Pixels darker than any face or edge colour: label ink.
int ink_pixels(const QImage& img) {
    int n = 0;
    for (int y = 3; y < img.height() - 3; ++y) {
        // The margin of three pixels keeps the edges out of the count. The limit is strict:
        // lightness 23 counts as ink, 24 (0x18) does not.
        for (int x = 3; x < img.width() - 3; ++x) n += lightness(img, x, y) < 0x18 ? 1 : 0;
    }
    return n;
}

TEST(BitmapCatalogueTest, EveryBitmapHasItsSizeAndIsKept) {
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(c.number);
        // ASSERT ends the whole test at the first bad number, and the null check has to stay ahead
        // of the dereference.
        ASSERT_EQ(bitmap_size(c.number), c.size);
        const QImage* img = bitmap(c.number);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->size(), QSize(c.size.width, c.size.height));
        // Compares addresses, not pixels.
        EXPECT_EQ(bitmap(c.number), img) << "drawn once";
    }
}

TEST(BitmapCatalogueTest, UnknownNumbersHaveNoBitmap) {
    // 100 and 321 lie right beside the known 101 and 320, to catch a lookup that is off by one.
    for (int number : {0, -1, 100, 321, 599, 100000}) {
        EXPECT_EQ(bitmap(number), nullptr) << number;
        EXPECT_EQ(bitmap_size(number), std::nullopt) << number;
    }
}

TEST(BitmapCatalogueTest, PressedFacesAreTheNormalOnesDrawnInset) {
    for (const auto& [normal_number, pressed_number] : kPairs) {
        SCOPED_TRACE(normal_number);
        const QImage& normal = *bitmap(normal_number);
        const QImage& pressed = *bitmap(pressed_number);
        EXPECT_NE(normal, pressed);
        const int right = normal.width() - 1;
        const int bottom = normal.height() - 1;
        // Raised: lit at the top left, dark at the bottom right; sunken the other way round.
        EXPECT_GT(lightness(normal, 0, 0), lightness(normal, right, bottom));
        EXPECT_LT(lightness(pressed, 0, 0), lightness(pressed, right, bottom));
        EXPECT_GT(ink_pixels(normal), 20) << "a readable label";
        EXPECT_GT(ink_pixels(pressed), 20);
        // The face colour is the same in both.
        EXPECT_EQ(normal.pixel(normal.width() / 2, 4), pressed.pixel(normal.width() / 2, 4));
    }
}

TEST(BitmapCatalogueTest, FacesDifferFromEachOtherAndTheGreyedFaceHasNoInk) {
    EXPECT_NE(*bitmap(111), *bitmap(109));
    EXPECT_NE(*bitmap(283), *bitmap(285));
    EXPECT_NE(*bitmap(439), *bitmap(526));
    const QImage& mc = *bitmap(105);
    // 320 has the same size as 105, so size cannot be what sets the two apart.
    const QImage& greyed = *bitmap(320);
    EXPECT_NE(mc, greyed);
    EXPECT_GT(ink_pixels(mc), 20);
    EXPECT_EQ(ink_pixels(greyed), 0);
}

}  // namespace
}  // namespace orvane::resources
