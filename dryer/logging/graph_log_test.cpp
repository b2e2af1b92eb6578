#include "dryer/logging/graph_log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "dryer/logging/testing/log_folder.h"

namespace orvane::logging {
namespace {

namespace fs = std::filesystem;
using std::chrono::hours;
using std::chrono::seconds;

class Graph : public ::testing::Test, protected test::LogFolder {
protected:
    fs::path folder() const { return disk_root() / "GraphDataLog"; }
    // A graph file as the logger leaves it, started at the clock's time, of `records` samples
    // whose every reading is `value`.
    std::string make_file(std::size_t records, std::uint16_t value = 0) {
        const std::string name = stamped_name(kGraphPrefix, clock.now());
        test::write_bytes(folder() / name, samples(records, value));
        // Creation times must differ for the older file to be found.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return name;
    }
    static std::vector<std::uint8_t> samples(std::size_t records, std::uint16_t value) {
        std::vector<std::uint8_t> bytes(records * kSampleRecordSize, 0);
        for (std::size_t i = 0; i < records; ++i) {
            for (std::size_t f : {0, 2, 4, 6, 8, 10}) {
                bytes[i * kSampleRecordSize + f] = static_cast<std::uint8_t>(value >> 8);
                bytes[i * kSampleRecordSize + f + 1] = static_cast<std::uint8_t>(value);
            }
        }
        return bytes;
    }
    SampleRecord record(std::uint8_t tag) const {
        SampleRecord r{};
        r[1] = tag;
        return r;
    }

    GraphLog log{disk};
};

TEST_F(Graph, FileNamesComeFromTheClock) {
    EXPECT_EQ(stamped_name(kGraphPrefix, clock.now()), "GRAPH_DATA_LOG_24HR09_05_21_14_03_22.DAT");
    ASSERT_TRUE(log.append(record(1), clock.now()));
    EXPECT_EQ(test::names_in(folder()),
              (std::vector<std::string>{"GRAPH_DATA_LOG_24HR09_05_21_14_03_22.DAT"}));
    // Other names in the folder are not graph files.
    test::write_bytes(folder() / "GRAPH_DATA_LOG_24HR09_05_21.DAT", {1, 2});
    test::write_bytes(folder() / "notes.txt", {1});
    EXPECT_EQ(log.list().count, 1u);
}

TEST_F(Graph, RotationKeepsTwoFiles) {
    const std::string first = make_file(8'640);
    clock.advance(hours(24));
    // The 8,641st record starts a second file.
    ASSERT_TRUE(log.append(record(1), clock.now()));
    const std::string second = stamped_name(kGraphPrefix, clock.now());
    EXPECT_EQ(test::names_in(folder()), (std::vector<std::string>{first, second}));
    EXPECT_EQ(fs::file_size(folder() / first), kGraphFileFull);
    EXPECT_EQ(fs::file_size(folder() / second), 18u);

    // The second fills up; the 17,281st record deletes the older file and starts a third.
    std::vector<std::uint8_t> full = test::read_bytes(folder() / second);
    const auto rest = samples(8'639, 7);
    full.insert(full.end(), rest.begin(), rest.end());
    test::write_bytes(folder() / second, full);
    clock.advance(hours(24));
    ASSERT_TRUE(log.append(record(2), clock.now()));
    const std::string third = stamped_name(kGraphPrefix, clock.now());
    EXPECT_EQ(test::names_in(folder()), (std::vector<std::string>{second, third}));
    const SampleRecord two = record(2);
    EXPECT_EQ(test::read_bytes(folder() / third), (std::vector<std::uint8_t>(two.begin(), two.end())));

    // Until then, appends go to the newer of two files.
    clock.advance(seconds(10));
    ASSERT_TRUE(log.append(record(3), clock.now()));
    EXPECT_EQ(fs::file_size(folder() / third), 36u);
}

// After the clock was set back a day, the file started first has the later name: creation
// times, not names, tell which file is older.
TEST_F(Graph, CreationTimeDecidesWhichFileIsOlder) {
    clock.advance(hours(24));
    const std::string started_first = make_file(8'640, 1);
    clock.advance(-hours(24));
    const std::string started_second = make_file(8'640, 2);
    ASSERT_LT(started_second, started_first);

    GraphViewLoader loader;
    // The newest hour comes from the file started second.
    EXPECT_EQ(loader.load(disk, 0, 0).values[static_cast<unsigned>(Trace::grain_temp)][0], 2u);
    EXPECT_EQ(loader.load(disk, 0, 24).values[static_cast<unsigned>(Trace::grain_temp)][0], 1u);

    clock.advance(hours(1));
    ASSERT_TRUE(log.append(record(3), clock.now()));
    const std::string third = stamped_name(kGraphPrefix, clock.now());
    EXPECT_EQ(test::names_in(folder()), (std::vector<std::string>{started_second, third}));
}

TEST_F(Graph, StoredHoursAndScrollLimits) {
    clock.advance(-hours(100));
    make_file(5 * 360);  // 5 hours
    GraphViewLoader loader;
    const GraphView& v = loader.load(disk, 1, 0);  // 2-hour scale
    EXPECT_EQ(v.stored_hours, 5u);
    EXPECT_EQ(v.max_scroll, 3u);
    EXPECT_EQ(stored_hours(log.list()), 5u);
    EXPECT_EQ(loader.load(disk, 3, 0).max_scroll, 0u);  // 8 hours: nothing to scroll
}

TEST_F(Graph, HalfAnHourOnTheHourScaleLeavesTheFirstHalfZero) {
    make_file(180, 200);  // 30 minutes of 20.0 % moisture, 200 F grain
    GraphViewLoader loader;
    const GraphView& v = loader.load(disk, 0, 0);
    EXPECT_EQ(v.max_scroll, 0u);
    const auto& moisture = v.values[static_cast<unsigned>(Trace::moisture_in)];
    EXPECT_EQ(moisture[179], 0u);
    EXPECT_EQ(moisture[180], 200u);
    EXPECT_EQ(moisture[359], 200u);
    // Zero records carry the time 12:00AM.
    EXPECT_EQ(graph_time(v.first, false), "12:00AM");
}

TEST_F(Graph, NoFileLiesFlatOnTheBottom) {
    GraphViewLoader loader;
    const GraphView& v = loader.load(disk, 2, 0);
    for (unsigned t = 0; t < kTraceCount; ++t) {
        EXPECT_EQ(v.axes[t], (Axis{0, 1}));
        for (int y : v.y[t]) EXPECT_EQ(y, 184);
    }
    EXPECT_EQ(graph_time(v.last, false), "12:00AM");
    EXPECT_EQ(v.stored_hours, 0u);
}

TEST_F(Graph, AViewStraddlingTwoFiles) {
    // The older file ends with samples of 1, the newer one starts with samples of 2: an hour
    // ending 20 minutes into the newer file shows 40 minutes of 1 and then 20 of 2.
    clock.advance(-hours(30));
    std::vector<std::uint8_t> older = samples(8'640 - 240, 5);
    const auto tail = samples(240, 1);
    older.insert(older.end(), tail.begin(), tail.end());
    const std::string older_name = stamped_name(kGraphPrefix, clock.now());
    test::write_bytes(folder() / older_name, older);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    clock.advance(hours(24));
    std::vector<std::uint8_t> newer = samples(120, 2);
    const auto later = samples(360 * 3, 9);
    newer.insert(newer.end(), later.begin(), later.end());
    test::write_bytes(folder() / stamped_name(kGraphPrefix, clock.now()), newer);

    GraphViewLoader loader;
    // Three hours back from the newest sample: the window ends 120 samples into the newer file.
    const GraphView& v = loader.load(disk, 0, 3);
    const auto& grain = v.values[static_cast<unsigned>(Trace::grain_temp)];
    EXPECT_EQ(grain[0], 1u);
    EXPECT_EQ(grain[239], 1u);
    EXPECT_EQ(grain[240], 2u);
    EXPECT_EQ(grain[359], 2u);
    // The incoming temperature is in tenths: averaged and shown in whole degrees.
    EXPECT_EQ(v.values[static_cast<unsigned>(Trace::temp_in)][359], 0u);
}

TEST_F(Graph, PointsAverageTheirRecords) {
    // 8 hours of samples 0, 10, 20, ... 70 repeating: each point of the 8-hour scale averages
    // eight of them.
    std::vector<std::uint8_t> bytes;
    for (unsigned i = 0; i < 8 * 360; ++i) {
        const auto one = samples(1, static_cast<std::uint16_t>(10 * (i % 8)));
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    test::write_bytes(folder() / stamped_name(kGraphPrefix, clock.now()), bytes);
    GraphViewLoader loader;
    const GraphView& v = loader.load(disk, 3, 0);
    EXPECT_EQ(v.values[static_cast<unsigned>(Trace::moisture_out)][100], 35u);  // 280 / 8
    EXPECT_EQ(v.values[static_cast<unsigned>(Trace::temp_out)][100], 3u);       // 280 / 80
    const GraphView& hour = loader.load(disk, 0, 0);
    EXPECT_EQ(hour.values[static_cast<unsigned>(Trace::moisture_out)][1], 10u);
}

TEST_F(Graph, AxisSteps) {
    struct Case {
        unsigned low, high;
        Axis axis;
    };
    const Case cases[] = {
        {100, 100, {100, 1}},  // all equal: step 1 from the value up
        {100, 101, {100, 1}},  // r = 4
        {100, 102, {100, 2}},  // r = 5
        {100, 109, {99, 3}},   // r = 12
        {101, 118, {100, 5}},  // r = 20
        {155, 192, {150, 10}},
        {0, 77, {0, 20}},
        {40, 137, {25, 28}},   // r = 100, then grown by 3
        {0, 117, {0, 30}},
        {0, 157, {0, 40}},
        {0, 197, {0, 50}},
        {0, 198, {0, 100}},    // r = 201
        // The step grows when five ticks fall short of the largest value.
        {119, 195, {100, 23}},
        {0, 1000, {0, 250}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned> values(360, c.low);
        values[200] = c.high;
        EXPECT_EQ(axis_for(values), c.axis) << c.low << " to " << c.high;
    }
    EXPECT_EQ(plot_y(100, {100, 1}), 184);
    EXPECT_EQ(plot_y(104, {100, 1}), 4);
    EXPECT_EQ(plot_y(101, {100, 3}), 169);  // 184 - trunc(15.0)
    EXPECT_EQ(plot_y(102, {100, 7}), 172);  // 184 - trunc(12.86)
}

TEST_F(Graph, TimeLabels) {
    EXPECT_EQ(graph_time({0, 5, 1, 2}, false), "12:05AM");
    EXPECT_EQ(graph_time({11, 59, 1, 2}, false), "11:59AM");
    EXPECT_EQ(graph_time({12, 0, 1, 2}, false), "12:00PM");
    EXPECT_EQ(graph_time({13, 7, 5, 21}, true), "1:07PM 5/21");
    EXPECT_EQ(graph_time({23, 59, 12, 3}, true), "11:59PM 12/03");
}

TEST_F(Graph, TheViewIsKeptUntilTheFilesChange) {
    const std::string name = make_file(400, 3);
    GraphViewLoader loader;
    loader.load(disk, 0, 0);
    loader.load(disk, 0, 0);
    EXPECT_EQ(loader.disk_loads(), 1u);
    loader.load(disk, 1, 0);  // another scale
    EXPECT_EQ(loader.disk_loads(), 2u);
    ASSERT_TRUE(log.append(record(4), clock.now()));
    const GraphView& v = loader.load(disk, 1, 0);
    EXPECT_EQ(loader.disk_loads(), 3u);
    EXPECT_EQ(v.values[static_cast<unsigned>(Trace::grain_temp)][359], (3u + 4u) / 2);
}

TEST_F(Graph, OddSizedAndUnreadableFilesDoNotBreakTheView) {
    // A partial record at the end: the span simply ends mid-record.
    test::write_bytes(folder() / stamped_name(kGraphPrefix, clock.now()), samples(10, 1000));
    std::vector<std::uint8_t> odd = test::read_bytes(folder() / stamped_name(kGraphPrefix, clock.now()));
    odd.resize(odd.size() + 7, 0xFF);
    test::write_bytes(folder() / stamped_name(kGraphPrefix, clock.now()), odd);
    GraphViewLoader loader;
    const GraphView& v = loader.load(disk, 0, 0);
    EXPECT_EQ(v.stored_hours, 0u);
    // Three files: nothing is read.
    clock.advance(seconds(1));
    make_file(10, 5);
    clock.advance(seconds(1));
    make_file(10, 5);
    const GraphView& three = loader.load(disk, 0, 0);
    for (unsigned value : three.values[0]) EXPECT_EQ(value, 0u);
}

}  // namespace
}  // namespace orvane::logging
