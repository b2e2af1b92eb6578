/*
 * Turns drawing calls into a list of plain records and answers questions about that list. The
 * drawing methods append one Call apiece to calls_, so list order is drawing order and a later
 * entry lies on top. The query methods hand out pointers into calls_, which stop being valid once
 * another call is recorded or clear() runs. changed_areas() compares two such lists entry by
 * entry, while ink_of(), fits() and to_string() work on a single record.
 */
#include "platform/ui/recording_canvas.h"

#include <algorithm>
#include <optional>
#include <span>
#include <sstream>
#include <system_error>

#include "platform/ui/qt_canvas.h"
#include "platform/ui/resource_catalogue.h"

namespace orvane::ui {

namespace {
// Edges that coincide count as inside, so a rectangle is inside itself; an inner right edge of 101
// against an outer one of 100 is not.
bool inside(Rect inner, Rect outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}
}  // namespace

void RecordingCanvas::fill_rect(Rect r, Color c) {
    calls_.push_back({.kind = Kind::fill_rect, .rect = r, .color = c});
}

void RecordingCanvas::line(Point from, Point to, int pen_width, Color c) {
    calls_.push_back(
        {.kind = Kind::line, .points = {from, to}, .pen_width = pen_width, .color = c});
}

void RecordingCanvas::polyline(std::span<const Point> points, int pen_width, Color c) {
    calls_.push_back({.kind = Kind::polyline,
                      .points = {points.begin(), points.end()},
                      .pen_width = pen_width,
                      .color = c});
}

void RecordingCanvas::pixel(Point p, Color c) {
    calls_.push_back({.kind = Kind::pixel, .points = {p}, .color = c});
}

void RecordingCanvas::text(std::string_view utf8, Rect r, Font f, Color c, unsigned align) {
    calls_.push_back({.kind = Kind::text,
                      .rect = r,
                      .color = c,
                      .font = f,
                      .align = align,
                      .text = std::string(utf8)});
}

namespace {

// The origin moves out by the margin, so the sides need it twice: {10, 10, 20, 20} with a margin
// of 2 becomes {8, 8, 24, 24}.
Rect grown(Rect r, int margin) {
    return {r.left - margin, r.top - margin, r.width + 2 * margin, r.height + 2 * margin};
}

// Where a call can leave pixels; nullopt when that is not known.
std::optional<Rect> extent(const RecordingCanvas::Call& c) {
    using Kind = RecordingCanvas::Kind;
    switch (c.kind) {
        case Kind::fill_rect:
            return c.rect;
        case Kind::text:
            return grown(c.rect, kTextInkMargin);
        case Kind::line:
        case Kind::polyline:
            // The margin is the full pen width plus one pixel, so a pen of 3 passes 4.
            return around(c.points, c.pen_width + 1);
        case Kind::pixel:
            return around(c.points, 0);
        case Kind::bitmap: {
            // The record holds a number and a position but no size, so the size comes from the
            // catalogue; a number it lacks leaves the extent unknown.
            const auto size = catalogue().bitmap_size(c.resource);
            if (!size || c.points.empty()) return std::nullopt;
            return Rect{c.points[0].x, c.points[0].y, size->width, size->height};
        }
        case Kind::bitmap_file:
            // Without a block the rect keeps its zero size, and the picture's own size is not
            // recorded, so the extent stays unknown.
            if (c.rect.width > 0 && c.rect.height > 0) return c.rect;
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::vector<Rect> changed_areas(const std::vector<RecordingCanvas::Call>& before,
                                const std::vector<RecordingCanvas::Call>& after, Size canvas) {
    const std::vector<Rect> whole{{0, 0, canvas.width, canvas.height}};
    // Calls are paired by index. One extra call at the front would shift all later pairs, so lists
    // of different length are not matched up and the whole canvas is reported.
    if (before.size() != after.size()) return whole;
    std::vector<Rect> areas;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (before[i] == after[i]) continue;
        const auto was = extent(before[i]);
        const auto is = extent(after[i]);
        // One unknown extent is enough to give up on separate areas, including those already
        // gathered.
        if (!was || !is) return whole;
        // Both places count: something that moved must vanish from the old one and appear in the
        // new. The rectangles are neither merged nor clipped, so they can overlap or reach past
        // the canvas.
        areas.push_back(*was);
        areas.push_back(*is);
    }
    return areas;
}

bool RecordingCanvas::bitmap(int resource, Point p) {
    // Recorded before the lookup, so an unknown number still shows up in calls() while the result
    // tells the caller it is unknown.
    calls_.push_back({.kind = Kind::bitmap, .points = {p}, .resource = resource});
    return catalogue().bitmap_size(resource).has_value();
}

bool RecordingCanvas::bitmap_file(const std::filesystem::path& file, Point p) {
    calls_.push_back({.kind = Kind::bitmap_file, .points = {p}, .file = file});
    // With an error code, a failing file lookup gives false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

bool RecordingCanvas::bitmap_file(const std::filesystem::path& file, Point p, Size block) {
    // The block goes into rect, whose size later lets extent() and to_string() tell this form from
    // the one without a block.
    calls_.push_back({.kind = Kind::bitmap_file,
                      .rect = {p.x, p.y, block.width, block.height},
                      .points = {p},
                      .file = file});
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

const RecordingCanvas::Call* RecordingCanvas::find_text(std::string_view text) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
        if (it->kind == Kind::text && it->text == text) return &*it;
    }
    return nullptr;
}

std::vector<const RecordingCanvas::Call*> RecordingCanvas::texts() const {
    return of_kind(Kind::text);
}

std::vector<const RecordingCanvas::Call*> RecordingCanvas::of_kind(Kind kind) const {
    std::vector<const Call*> found;
    for (const Call& c : calls_) {
        if (c.kind == kind) found.push_back(&c);
    }
    return found;
}

std::vector<const RecordingCanvas::Call*> RecordingCanvas::texts_not_fitting() const {
    std::vector<const Call*> cut;
    for (const Call* c : texts()) {
        // The window's edge cuts as surely as the text's own rectangle.
        if (!fits(*c) || !inside(ink_of(*c), {0, 0, size_.width, size_.height})) cut.push_back(c);
    }
    return cut;
}

Rect ink_of(const RecordingCanvas::Call& c) {
    return text_ink(c.text, c.rect, c.font, c.align);
}

bool fits(const RecordingCanvas::Call& c) {
    // Qt clips to the rectangle only a text whose layout does not fit it; then the glyphs
    // must.
    return inside(text_layout(c.text, c.rect, c.font, c.align), c.rect) ||
           inside(ink_of(c), c.rect);
}

std::string to_string(const RecordingCanvas::Call& call) {
    using Kind = RecordingCanvas::Kind;
    std::ostringstream out;
    auto color = [&out](Color c) {
        // Widened to int because a byte-sized channel would be streamed as a character.
        out << " rgb(" << int{c.r} << ',' << int{c.g} << ',' << int{c.b} << ')';
    };
    auto points = [&out, &call] {
        for (Point p : call.points) out << " (" << p.x << ',' << p.y << ')';
    };
    const Rect r = call.rect;
    switch (call.kind) {
        case Kind::fill_rect:
            out << "fill_rect (" << r.left << ',' << r.top << ")-(" << r.right() << ','
                << r.bottom() << ')';
            color(call.color);
            break;
        case Kind::line:
        case Kind::polyline:
            out << (call.kind == Kind::line ? "line" : "polyline");
            points();
            out << " width " << call.pen_width;
            color(call.color);
            break;
        case Kind::pixel:
            out << "pixel";
            points();
            color(call.color);
            break;
        case Kind::text:
            out << "text \"" << call.text << "\" in (" << r.left << ',' << r.top << ")-("
                << r.right() << ',' << r.bottom() << ')';
            color(call.color);
            // Hex is switched off again at once: the manipulator sticks to the stream, and the
            // glyph coordinates below must print in decimal.
            out << ' ' << call.font.height << '/' << call.font.weight << " align 0x" << std::hex
                << call.align << std::dec;
            // Ink may leave the rectangle without being cut: when the layout fits, fits() is true
            // and the glyph box is printed without the cut mark.
            if (const Rect ink = ink_of(call); !inside(ink, call.rect)) {
                out << ", glyphs in (" << ink.left << ',' << ink.top << ")-(" << ink.right() << ','
                    << ink.bottom() << ')' << (fits(call) ? "" : ": cut");
            }
            break;
        case Kind::bitmap:
            out << "bitmap " << call.resource << " at";
            points();
            break;
        case Kind::bitmap_file:
            out << "bitmap_file " << call.file.string() << " at";
            points();
            if (r.width > 0) out << " block " << r.width << 'x' << r.height;
            break;
    }
    return out.str();
}

}  // namespace orvane::ui
