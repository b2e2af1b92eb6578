#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "platform/ui/geometry.h"

namespace orvane::ui {

// Fonts are given as a height in pixels and a weight (400 normal, 700 bold).
struct Font {
    int height = 16;
    int weight = 400;
    friend constexpr bool operator==(Font, Font) = default;
};

// Text alignment inside its rectangle; flags combine.
enum Align : unsigned {
    align_left = 0,
    align_center = 1u << 0,
    align_right = 1u << 1,
    align_vcenter = 1u << 2,
    align_single_line = 1u << 3,
};

// What views paint through: the Qt implementation draws into an off-screen image of the
// client size, the recording one keeps the calls for tests. Coordinates are client coordinates.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual Size size() const = 0;
    // The part of the canvas this paint shows; what is drawn elsewhere is not seen.
    virtual Rect exposed() const { return {0, 0, size().width, size().height}; }
    virtual void fill_rect(Rect r, Color c) = 0;
    virtual void line(Point from, Point to, int pen_width, Color c) = 0;
    virtual void polyline(std::span<const Point> points, int pen_width, Color c) = 0;
    virtual void pixel(Point p, Color c) = 0;
    virtual void text(std::string_view utf8, Rect r, Font f, Color c, unsigned align) = 0;
    // A bitmap of the catalogue by resource number, top-left at p; false when unknown.
    virtual bool bitmap(int resource, Point p) = 0;
    // A picture file (.bmp and other formats the image loader takes); false when unreadable.
    virtual bool bitmap_file(const std::filesystem::path& file, Point p) = 0;
    // The same, as a block copy: only the picture's top-left part of `block` size, at p.
    virtual bool bitmap_file(const std::filesystem::path& file, Point p, Size block) = 0;
};

}  // namespace orvane::ui
