/*
 * Exercises Registry against a real file in a temporary folder, checking both directions of the
 * format. Some tests store values and compare the file's exact text, others write the file by hand
 * and check what loads from it. The fixture supplies the path and a Registry on it, and gtest
 * builds a new fixture for each test, so one test's stores don't reach the next through these
 * members. Missing values are expected as an empty optional, which keeps them apart from a stored
 * zero or an empty text.
 */
#include "platform/core/registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/testing/temp_folder.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// The doubled backslashes are C++ escapes; the section line in the file has single ones.
constexpr const char* kKey = "Software\\Tarsk\\OrvaneDryer";

// A file that cannot be opened gives an empty string, just as an empty file does, so tests about
// absence ask fs::exists instead.
std::string read_text(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates the folder first because ofstream creates only the file. The stream is a temporary, so
// it is flushed and closed when the statement ends and a following load sees the whole text.
void write_text(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// A final line break adds no extra entry, but a blank line in between counts: "a\n\nb\n" gives
// three lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class RegistryTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body. With an empty path, file_ would be
    // relative and the test would write under the working directory.
    void SetUp() override { ASSERT_FALSE(temp_.path().empty()); }

    // The order of these members matters: file_ is built from temp_ and registry_ from file_.
    // Destruction runs in reverse, so the folder object outlives the Registry that uses it.
    test::TempFolder temp_;
    // The fixture does not create "config", so the first store in a test has to create the folder
    // as well as the file.
    const fs::path file_ = temp_.path() / "config" / "settings.ini";
    Registry registry_{file_};
};

TEST_F(RegistryTest, NothingLoadsBeforeAnythingIsStored) {
    EXPECT_FALSE(registry_.load(kKey, "GRAPH_HORIZONTAL_SCALE").has_value());
    // Loading must not create the file as a side effect.
    EXPECT_FALSE(fs::exists(file_));
}

// The values include both ends of the byte range: 0 must load as a present value, and 0xFF must
// come back unsigned.
TEST_F(RegistryTest, StoredValuesLoadBackAlsoAfterARestart) {
    const struct {
        const char* name;
        std::uint8_t value;
    } values[] = {
        {"GRAPH_HORIZONTAL_SCALE", 3},
        {"GRAPH_TRACES_ON_OFF", 0xFF},
        {"TEMP_DATA_LOG_SAMPLE_TIME", 0},
        {"SCREEN_VIEW_SELECTION", 1},
    };
    for (const auto& v : values) ASSERT_TRUE(registry_.store(kKey, v.name, v.value)) << v.name;

    // A second object on the same path can know only what reached the file, which is what a
    // restarted program would find.
    const Registry restarted(file_);
    for (const auto& v : values) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(registry_.load(kKey, v.name), v.value);
        EXPECT_EQ(restarted.load(kKey, v.name), v.value);
    }
    EXPECT_FALSE(restarted.load(kKey, "UNKNOWN_VALUE").has_value());
    EXPECT_FALSE(restarted.load("Software\\Other", "GRAPH_HORIZONTAL_SCALE").has_value());
}

TEST_F(RegistryTest, StoreReplacesTheValueInItsKey) {
    ASSERT_TRUE(registry_.store(kKey, "GRAPH_HORIZONTAL_SCALE", 1));
    ASSERT_TRUE(registry_.store(kKey, "GRAPH_HORIZONTAL_SCALE", 2));
    ASSERT_TRUE(registry_.store(kKey, "SCREEN_VIEW_SELECTION", 1));
    // Stored again after another value has followed it, so the text below shows that replacing
    // keeps the line's position and adds no duplicate.
    ASSERT_TRUE(registry_.store(kKey, "GRAPH_HORIZONTAL_SCALE", 7));

    EXPECT_EQ(registry_.load(kKey, "GRAPH_HORIZONTAL_SCALE"), 7);
    EXPECT_EQ(registry_.load(kKey, "SCREEN_VIEW_SELECTION"), 1);
    EXPECT_EQ(read_text(file_),
              "[Software\\Tarsk\\OrvaneDryer]\n"
              "GRAPH_HORIZONTAL_SCALE=hex:07\n"
              "SCREEN_VIEW_SELECTION=hex:01\n");
}

TEST_F(RegistryTest, KeysAndNamesIgnoreCase) {
    ASSERT_TRUE(registry_.store(kKey, "GRAPH_TRACES_ON_OFF", 0x15));
    EXPECT_EQ(registry_.load("software\\tarsk\\orvanedryer", "graph_traces_on_off"), 0x15);
    ASSERT_TRUE(registry_.store("SOFTWARE\\TARSK\\ORVANEDRYER", "Graph_Traces_On_Off", 0x2A));
    EXPECT_EQ(registry_.load(kKey, "GRAPH_TRACES_ON_OFF"), 0x2A);
    // One section line plus one value line. Had the other spelling been taken as new, the file
    // would hold more than two.
    EXPECT_EQ(lines_of(read_text(file_)).size(), 2u) << read_text(file_);
}

TEST_F(RegistryTest, TextValuesLoadAsWrittenByHand) {
    // The Password line splits at its first "=" only, so the second one stays in the value, while
    // the blanks and the carriage return around it are dropped.
    write_text(file_,
               "[Software\\Tarsk\\OrvaneDryer]\n"
               "ADDRESS=127.0.0.1\n"
               "[Software\\Tarsk\\OrvaneDryer\\RemoteView]\n"
               "; a comment = not a value\n"
               "  Password =  two words=and more \r\n"
               "EMPTY=\n"
               "ENABLED=hex:01\n");
    const std::string view = "Software\\Tarsk\\OrvaneDryer\\RemoteView";
    EXPECT_EQ(registry_.load_text(view, "PASSWORD"), "two words=and more");
    EXPECT_EQ(registry_.load_text(view, "EMPTY"), "");
    EXPECT_EQ(registry_.load_text(view, "ENABLED"), "hex:01");
    EXPECT_EQ(registry_.load(view, "ENABLED"), 1);
    EXPECT_FALSE(registry_.load_text(view, "ADDRESS").has_value());  // another key's value
    // Split at its "=", the comment line would yield this name, so it must be skipped before any
    // splitting.
    EXPECT_FALSE(registry_.load_text(view, "; a comment").has_value());
    EXPECT_EQ(registry_.load_text(kKey, "ADDRESS"), "127.0.0.1");
}

TEST_F(RegistryTest, OnlyExactlyOneByteLoads) {
    // A byte needs the hex: prefix and exactly two digits, so hex:1 is refused. Prefix and digits
    // may be upper case: HEX:A5 loads as 0xA5 despite the blanks and the carriage return.
    write_text(file_,
               "[Software\\Tarsk\\OrvaneDryer]\n"
               "TWO_BYTES=hex:01,02\n"
               "NO_BYTES=hex:\n"
               "NOT_BINARY=3\n"
               "BAD_DIGITS=hex:zz\n"
               "ONE_DIGIT=hex:1\n"
               "UPPER_CASE = HEX:A5\r\n"
               "ONE_BYTE=hex:5c\n");
    const struct {
        const char* name;
        std::optional<std::uint8_t> loaded;
    } cases[] = {
        {"TWO_BYTES", std::nullopt},  {"NO_BYTES", std::nullopt},  {"NOT_BINARY", std::nullopt},
        {"BAD_DIGITS", std::nullopt}, {"ONE_DIGIT", std::nullopt}, {"UPPER_CASE", 0xA5},
        {"ONE_BYTE", 0x5C},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(registry_.load(kKey, c.name), c.loaded);
    }
}

TEST_F(RegistryTest, StoreKeepsEverythingElseInTheFile) {
    // The same value name also stands under another key, and a blank line closes the target
    // section. A new value must therefore go after LONGER but before that blank line, leaving the
    // other key's 09 alone.
    const std::string before =
        "; written by hand\n"
        "[Software\\Other]\n"
        "GRAPH_HORIZONTAL_SCALE=hex:09\n"
        "Unknown line without equals\n"
        "\n"
        "[Software\\Tarsk\\OrvaneDryer]\n"
        "SCREEN_VIEW_SELECTION=hex:01\n"
        "LONGER=hex:01,02,03\n"
        "\n"
        "[Another]\n"
        "X=text\n";
    write_text(file_, before);

    ASSERT_TRUE(registry_.store(kKey, "GRAPH_HORIZONTAL_SCALE", 2));
    ASSERT_TRUE(registry_.store(kKey, "SCREEN_VIEW_SELECTION", 0));

    EXPECT_EQ(registry_.load(kKey, "GRAPH_HORIZONTAL_SCALE"), 2);
    EXPECT_EQ(registry_.load(kKey, "SCREEN_VIEW_SELECTION"), 0);
    EXPECT_EQ(registry_.load("Software\\Other", "GRAPH_HORIZONTAL_SCALE"), 9);
    // The new value joins its own key, which appears once.
    EXPECT_EQ(read_text(file_),
              "; written by hand\n"
              "[Software\\Other]\n"
              "GRAPH_HORIZONTAL_SCALE=hex:09\n"
              "Unknown line without equals\n"
              "\n"
              "[Software\\Tarsk\\OrvaneDryer]\n"
              "SCREEN_VIEW_SELECTION=hex:00\n"
              "LONGER=hex:01,02,03\n"
              "GRAPH_HORIZONTAL_SCALE=hex:02\n"
              "\n"
              "[Another]\n"
              "X=text\n");
}

TEST_F(RegistryTest, NewKeyIsAppendedAfterExistingContent) {
    // Without a break added first, the new section would be glued to "X=text". The expected text
    // also has a blank line between the sections, and 15 written as two lower-case digits, 0f.
    write_text(file_, "[Another]\nX=text");  // no final line break
    ASSERT_TRUE(registry_.store(kKey, "TEMP_DATA_LOG_SAMPLE_TIME", 15));
    EXPECT_EQ(read_text(file_),
              "[Another]\nX=text\n\n[Software\\Tarsk\\OrvaneDryer]\n"
              "TEMP_DATA_LOG_SAMPLE_TIME=hex:0f\n");
}

TEST_F(RegistryTest, LeavesNoTemporaryFileAndKeepsTheFileMode) {
    ASSERT_TRUE(registry_.store(kKey, "GRAPH_HORIZONTAL_SCALE", 1));
    // Replacing a file by rename puts a new file in its place, so this mode survives only if store
    // carries it over.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    for (std::uint8_t v = 0; v < 5; ++v)
        ASSERT_TRUE(registry_.store(kKey, "GRAPH_TRACES_ON_OFF", v));

    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(file_.parent_path())) entries.push_back(e.path());
    EXPECT_EQ(entries, std::vector<fs::path>{file_});
    EXPECT_EQ(fs::status(file_).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(RegistryTest, StoreFailsQuietlyWhereNoFileCanBeWritten) {
    // A regular file stands where the folder would have to be.
    write_text(temp_.path() / "blocker", "not a folder");
    // This obstacle does not depend on permission bits, so the test holds when run as root too.
    Registry below_a_file(temp_.path() / "blocker" / "settings.ini");
    EXPECT_FALSE(below_a_file.store(kKey, "GRAPH_HORIZONTAL_SCALE", 1));
    EXPECT_FALSE(below_a_file.load(kKey, "GRAPH_HORIZONTAL_SCALE").has_value());
    EXPECT_EQ(read_text(temp_.path() / "blocker"), "not a folder");

    // The settings path is a folder: nothing can replace it.
    fs::create_directories(file_);
    EXPECT_FALSE(registry_.store(kKey, "GRAPH_HORIZONTAL_SCALE", 1));
    EXPECT_TRUE(fs::is_directory(file_));
}

TEST_F(RegistryTest, RefusesNamesTheFileCannotHold) {
    // Written out, these would read back as something else: "A=B" would split into name A, and ";
    // NOTE" would become a comment. The fields are std::string so that the key with a zero byte
    // keeps its full length of two.
    const struct {
        std::string key;
        std::string name;
    } cases[] = {
        {kKey, ""},        {kKey, "A=B"},
        {kKey, "A\nB"},    {kKey, " LEADING"},
        {kKey, "; NOTE"},  {kKey, "[SECTION]"},
        {"", "NAME"},      {"Key]", "NAME"},
        {"Key\n", "NAME"}, {std::string("K\0", 2), "NAME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " / " + c.name);
        EXPECT_FALSE(registry_.store(c.key, c.name, 1));
    }
    // A refusal must come before anything is written, so not even an empty file appears.
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(RegistryTest, TextValuesWrittenByHandLoadAsTheyStand) {
    write_text(file_,
               "[Software\\Tarsk\\OrvaneDryer]\nGRAPH_HORIZONTAL_SCALE=hex:02\n\n"
               "[MQTT]\n; the broker\nurl = mqtts://panel@broker:8883/farm\r\n"
               "PASSWORD_FILE=/etc/orvane/mqtt password\nEMPTY=\n");
    EXPECT_EQ(registry_.load_text("mqtt", "URL"), "mqtts://panel@broker:8883/farm");
    EXPECT_EQ(registry_.load_text("MQTT", "password_file"), "/etc/orvane/mqtt password");
    EXPECT_EQ(registry_.load_text("MQTT", "EMPTY"), "");
    EXPECT_FALSE(registry_.load_text("MQTT", "DEVICE_ID").has_value());
    EXPECT_FALSE(registry_.load_text("OTHER", "URL").has_value());
    // The byte values still read as bytes beside them.
    EXPECT_EQ(registry_.load(kKey, "GRAPH_HORIZONTAL_SCALE"), 2);
}

TEST_F(RegistryTest, TextValuesStoreAndLoadBack) {
    const char* clock_key = "Software\\Tarsk\\OrvaneDryer\\Clock";
    ASSERT_TRUE(registry_.store(kKey, "GRAPH_HORIZONTAL_SCALE", 2));
    ASSERT_TRUE(registry_.store_text(clock_key, "OFFSET_MS", "-86400000"));
    // The second text is shorter than the first, so any leftover of the old digits would show in
    // the value.
    ASSERT_TRUE(registry_.store_text(clock_key, "OFFSET_MS", "1234"));
    EXPECT_EQ(Registry(file_).load_text(clock_key, "OFFSET_MS"), "1234");
    EXPECT_EQ(registry_.load(kKey, "GRAPH_HORIZONTAL_SCALE"), 2);
    EXPECT_EQ(lines_of(read_text(file_)),
              (std::vector<std::string>{"[Software\\Tarsk\\OrvaneDryer]",
                                        "GRAPH_HORIZONTAL_SCALE=hex:02", "",
                                        "[Software\\Tarsk\\OrvaneDryer\\Clock]",
                                        "OFFSET_MS=1234"}));

    // Text that would read back otherwise is refused and leaves the file as it was.
    for (const std::string& text : {std::string(" 1"), std::string("1 "), std::string("1\n[X]"),
                                   std::string("1\r"), std::string("1\0" "2", 3)}) {
        // "1\n[X]" would start a new section in the file. The zero-byte literal is split in two
        // because "\02" would be read as a single octal escape.
        EXPECT_FALSE(registry_.store_text(clock_key, "OFFSET_MS", text));
    }
    EXPECT_EQ(registry_.load_text(clock_key, "OFFSET_MS"), "1234");
}

}  // namespace
}  // namespace orvane
