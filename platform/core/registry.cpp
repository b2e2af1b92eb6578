/*
 * Keeps settings in a text file of [key] sections and name=value lines, with one-byte values
 * written in the form "hex:03". Loading and storing both read the whole file through read_lines(),
 * which sorts each line into section, value or other. load_text() returns the first match, while
 * store_text() edits the list of lines and hands the new content to replace_file(). Nothing is
 * cached, so each call works from the file as it is on disk.
 */
#include "platform/core/registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/ascii_case.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Carriage return counts as blank so that files with CRLF line ends parse the same; the line's own
// text still keeps it.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Returns a view into the caller's text, which must outlive the result.
std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// One line of the file as it was read; written back verbatim unless it is the value stored.
struct Line {
    std::string text;
    enum class Kind { kOther, kSection, kValue } kind = Kind::kOther;
    std::string name;  // the section's or the value's name
    std::string data;  // a value's text after '='
};

Line classify(std::string text) {
    Line line;
    line.text = std::move(text);
    // Taken after the move, so that the view points into line.text and not into the emptied
    // argument.
    const std::string_view t = trim(line.text);
    // The size test also keeps front() and back() away from an empty line.
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
        line.kind = Line::Kind::kSection;
        line.name = trim(t.substr(1, t.size() - 2));
    } else if (!t.empty() && t.front() != ';' && t.front() != '#') {
        // Splits at the first '=', so "a=b=c" gives the name "a" and the data "b=c". A line
        // without one stays kOther.
        const std::size_t eq = t.find('=');
        if (eq != std::string_view::npos) {
            line.kind = Line::Kind::kValue;
            line.name = trim(t.substr(0, eq));
            line.data = trim(t.substr(eq + 1));
        }
    }
    return line;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = ascii_lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "hex:03,ff" -> {0x03, 0xff}; nullopt for anything else.
std::optional<std::vector<std::uint8_t>> parse_binary(std::string_view data) {
    constexpr std::string_view kPrefix = "hex:";
    if (data.size() < kPrefix.size() || !equal_ignoring_case(data.substr(0, 4), kPrefix)) {
        return std::nullopt;
    }
    data.remove_prefix(kPrefix.size());
    std::vector<std::uint8_t> bytes;
    // "hex:" alone is a valid value of no bytes, distinct from nullopt.
    if (trim(data).empty()) return bytes;
    while (true) {
        const std::size_t comma = data.find(',');
        const std::string_view item = trim(data.substr(0, comma));
        // Exactly two digits per item: "hex:3" is refused, and so is "hex:03,", whose trailing
        // comma leaves an empty item.
        if (item.size() != 2) return std::nullopt;
        const int hi = hex_digit(item[0]);
        const int lo = hex_digit(item[1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
        if (comma == std::string_view::npos) return bytes;
        data.remove_prefix(comma + 1);
    }
}

std::string format_binary(std::uint8_t value) {
    constexpr char kDigits[] = "0123456789abcdef";
    // The high half comes first: 0x3f gives '3' and then 'f'.
    return std::string("hex:") + kDigits[value >> 4] + kDigits[value & 0x0F];
}

// Names that would read back differently, or break the layout, cannot be stored.
bool writable_name(std::string_view name, std::string_view forbidden) {
    if (name.empty() || trim(name) != name) return false;
    // A leading ';' or '#' would read back as a comment, and a leading '[' could turn the line
    // into a section, as in "[a=b]".
    if (name.front() == ';' || name.front() == '#' || name.front() == '[') return false;
    for (char c : name) {
        if (c == '\n' || c == '\r' || c == '\0' || forbidden.find(c) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

enum class ReadResult { kRead, kMissing, kFailed };

ReadResult read_lines(const fs::path& file, std::vector<Line>& lines) {
    int fd;
    do {
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    // A missing file is kept apart from an unreadable one: store_text() may start a new file for
    // the former but must not write over the latter.
    if (fd < 0) return errno == ENOENT ? ReadResult::kMissing : ReadResult::kFailed;
    std::string content;
    char buf[4096];
    while (true) {
        const ssize_t r = ::read(fd, buf, sizeof buf);
        if (r > 0) {
            content.append(buf, static_cast<std::size_t>(r));
        } else if (r == 0) {
            break;
        } else if (errno != EINTR) {
            ::close(fd);
            return ReadResult::kFailed;
        }
    }
    ::close(fd);
    // Splitting starts only after a complete read, so a failure leaves `lines` untouched. "a\nb\n"
    // gives two lines, without an empty third, and a last line lacking its newline is still taken.
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        lines.push_back(classify(content.substr(start, end - start)));
        start = end + 1;
    }
    return ReadResult::kRead;
}

bool write_all(int fd, const std::string& s) {
    std::size_t done = 0;
    while (done < s.size()) {
        const ssize_t w = ::write(fd, s.data() + done, s.size() - done);
        // A signal before any byte was written is no failure. A short write continues from `done`,
        // and a result of 0 stops the loop from running forever.
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        done += static_cast<std::size_t>(w);
    }
    return true;
}

// Temporary file beside the target, flushed to the disk, then renamed over it; the folder is
// flushed too so the rename itself survives a power cut.
bool replace_file(const fs::path& file, const std::string& content) {
    // A bare file name has no parent path, so the current folder is used. The temporary file must
    // share the target's folder because rename() works only within one file system.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return false;

    std::string temp = (folder / (file.filename().string() + ".XXXXXX")).string();
    // Replaces the X's in temp itself, so temp then holds the real name for the rename or unlink.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    struct stat old {};
    bool ok = write_all(fd, content);
    // mkostemp creates the file with mode 0600, so the old file's permissions are copied over.
    // Without an old file, 0600 remains.
    if (ok && ::stat(file.c_str(), &old) == 0) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    // Must come before the rename; otherwise a power cut could leave the final name on content
    // that never reached the disk.
    ok = ok && ::fsync(fd) == 0;
    // close() stands first so that it runs even when an earlier step has failed.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // A failure to open or flush the folder is not reported, because the new file is already in
    // place.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

Registry::Registry(fs::path settings_file) : settings_file_(std::move(settings_file)) {}

std::optional<std::string> Registry::load_text(std::string_view key,
                                               std::string_view value_name) const {
    try {
        std::vector<Line> lines;
        if (read_lines(settings_file_, lines) != ReadResult::kRead) return std::nullopt;
        bool in_key = false;
        for (Line& line : lines) {
            if (line.kind == Line::Kind::kSection) {
                // Sections repeating the key are all searched, and the first matching value wins.
                // Values above the first section belong to no key.
                in_key = equal_ignoring_case(line.name, key);
            } else if (in_key && line.kind == Line::Kind::kValue &&
                       equal_ignoring_case(line.name, value_name)) {
                return std::move(line.data);
            }
        }
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::uint8_t> Registry::load(std::string_view key,
                                           std::string_view value_name) const {
    const auto text = load_text(key, value_name);
    if (!text) return std::nullopt;
    const auto bytes = parse_binary(*text);
    // Only a single byte fits the result, so "hex:03,ff" and "hex:" both give nullopt.
    if (!bytes || bytes->size() != 1) return std::nullopt;
    return bytes->front();
}

bool Registry::store(std::string_view key, std::string_view value_name, std::uint8_t value) {
    return store_text(key, value_name, format_binary(value));
}

bool Registry::store_text(std::string_view key, std::string_view value_name,
                          std::string_view text) {
    try {
        if (!writable_name(key, "]") || !writable_name(value_name, "=")) return false;
        // Text with blanks at its ends would read back trimmed, so it is refused. The explicit
        // length 3 brings the zero byte into the searched set.
        if (trim(text) != text ||
            text.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos)
            return false;
        std::vector<Line> lines;
        // A missing file is accepted and leaves the list empty, so the first store creates it.
        if (read_lines(settings_file_, lines) == ReadResult::kFailed) return false;

        std::optional<std::size_t> found;
        std::vector<std::size_t> duplicates;
        std::optional<std::size_t> insert_at;  // after the last non-blank line of the key
        bool in_key = false;
        bool in_first_section_of_key = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            if (line.kind == Line::Kind::kSection) {
                in_key = equal_ignoring_case(line.name, key);
                // insert_at is set by the first matching section, which keeps a later section of
                // the same name from taking the new value.
                in_first_section_of_key = in_key && !insert_at;
                if (in_first_section_of_key) insert_at = i + 1;
                continue;
            }
            if (in_key && line.kind == Line::Kind::kValue &&
                equal_ignoring_case(line.name, value_name)) {
                if (found) {
                    duplicates.push_back(i);
                } else {
                    found = i;
                }
            }
            // Blank lines closing a section stay below the new value: with "[A]", "x=1", "", "[B]"
            // the insertion index is 2, just before the blank line.
            if (in_first_section_of_key && !trim(line.text).empty()) insert_at = i + 1;
        }

        Line assignment = classify(std::string(value_name) + '=' + std::string(text));
        if (found) {
            lines[*found] = std::move(assignment);
            // A later duplicate would contradict the value just stored.
            for (auto it = duplicates.rbegin(); it != duplicates.rend(); ++it) {
                // Erasing from the back keeps the remaining indexes valid, and *found lies before
                // all of them.
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*it));
            }
        } else if (insert_at) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*insert_at),
                         std::move(assignment));
        } else {
            // Sets a new section off with one blank line, unless the file is empty or already ends
            // with one.
            if (!lines.empty() && !trim(lines.back().text).empty()) lines.push_back(Line{});
            std::string section;
            section.reserve(key.size() + 2);
            section.append(1, '[').append(key).append(1, ']');
            lines.push_back(classify(std::move(section)));
            lines.push_back(std::move(assignment));
        }

        std::string content;
        for (const Line& line : lines) {
            content += line.text;
            // Each line gets a newline, so a file that lacked its last one gains it.
            content += '\n';
        }
        return replace_file(settings_file_, content);
    } catch (...) {
        // An exception, such as a failed allocation, becomes a plain false; the settings file
        // itself changes only at the rename in replace_file().
        return false;
    }
}

}  // namespace orvane
