#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/canvas.h"

namespace orvane::ui {

// Keeps every call made on it, so a test can assert what a view drew without looking at pixels.
class RecordingCanvas : public Canvas {
public:
    enum class Kind { fill_rect, line, polyline, pixel, text, bitmap, bitmap_file };

    struct Call {
        Kind kind = Kind::fill_rect;
        Rect rect{};                  // fill_rect, text, the block of a bitmap_file
        std::vector<Point> points{};  // line (from, to), polyline, pixel, bitmap positions
        int pen_width = 0;
        Color color{};
        Font font{};
        unsigned align = 0;
        std::string text{};
        int resource = 0;
        std::filesystem::path file{};
        friend bool operator==(const Call&, const Call&) = default;
    };

    explicit RecordingCanvas(Size size = {640, 480}) : size_(size) {}

    Size size() const override { return size_; }
    void fill_rect(Rect r, Color c) override;
    void line(Point from, Point to, int pen_width, Color c) override;
    void polyline(std::span<const Point> points, int pen_width, Color c) override;
    void pixel(Point p, Color c) override;
    void text(std::string_view utf8, Rect r, Font f, Color c, unsigned align) override;
    // Known numbers are those of the bitmap catalogue; files, those that exist.
    bool bitmap(int resource, Point p) override;
    bool bitmap_file(const std::filesystem::path& file, Point p) override;
    // Recorded with the block as its rect.
    bool bitmap_file(const std::filesystem::path& file, Point p, Size block) override;

    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

    // The last text call drawing exactly this text (the one on top); nullptr when none did.
    const Call* find_text(std::string_view text) const;
    std::vector<const Call*> texts() const;
    std::vector<const Call*> of_kind(Kind kind) const;
    // Text calls whose glyphs, measured in the panel's own font, reach outside their rectangle
    // or the canvas: the panel would show them cut.
    std::vector<const Call*> texts_not_fitting() const;

private:
    Size size_;
    std::vector<Call> calls_;
};

// Where two recordings of one painter differ: the places of the calls that changed, before and
// after, each a little larger for antialiased ink; the whole canvas when the calls do not pair
// up. Empty when they are the same.
std::vector<Rect> changed_areas(const std::vector<RecordingCanvas::Call>& before,
                                const std::vector<RecordingCanvas::Call>& after, Size canvas);

// Where the glyphs of a text call land on the panel (see text_ink in qt_canvas.h).
Rect ink_of(const RecordingCanvas::Call& text_call);
bool fits(const RecordingCanvas::Call& text_call);

// One line per call, for test failure messages.
std::string to_string(const RecordingCanvas::Call& call);

}  // namespace orvane::ui
