/*
 * Checks the CSV conversion of the dryer logs at three depths: row formatting on byte arrays in
 * memory, export_csv on files in a test folder, and the dryer-logs program run through the shell.
 * The in-memory tests compare with literal text. The file and program tests build much of their
 * expected text with rows(), so what they add is the picking of a format, the reading, the
 * refusals and the exit codes. The sample byte arrays serve more than one depth, so changing a
 * byte there also changes the literal strings.
 */
#include "dryer/logging/csv_export.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "dryer/logging/testing/log_folder.h"
#include "dryer/logging/records.h"

namespace orvane::logging {
namespace {

namespace fs = std::filesystem;

// Two long-term records: a warm dryer at 14:03:22 and a cold one at 0:00:05 (-5 F grain,
// -10.0 F incoming), metering roll 1234.
const std::vector<std::uint8_t> kLongTerm = {
    0x00, 0x69, 0x02, 0x9B, 0x00, 0xDC, 0x03, 0x52, 0x00, 0x9B, 0x04, 0xD2, 7, 14, 3,  22,
    0xFF, 0xFB, 0xFF, 0x9C, 0x01, 0x2C, 0x00, 0x00, 0x00, 0x05, 0x04, 0xD2, 0, 0,  0,  5,
};
// One sample at 23:59:58 on 31 December.
const std::vector<std::uint8_t> kSample = {0x00, 0x69, 0x02, 0x9B, 0x00, 0xDC, 0x03, 0x52, 0x00,
                                           0x9B, 0x00, 55,   0,    23,   59,   58,   12,   31};

// Header and rows in one string, as export_csv should write them. Text built here follows any
// change in the formatting, so the literal strings in the Csv tests are what pin the format.
std::string rows(LogFormat f, const std::vector<std::uint8_t>& bytes, CsvOptions o = {}) {
    std::string out = csv_header(f, o);
    append_csv_rows(out, f, bytes, o);
    return out;
}

// The measured fields are big-endian 16-bit values, signed for the temperatures. Grain temperature
// is in whole degrees and the other temperatures in tenths: 0x0069 is 105 and prints 105.0, 0x029B
// is 667 and prints 66.7. In the second record 0xFFFB is -5 and 0xFF9C is -100, printed as -10.0.
TEST(Csv, LongTermRowsInTheirUnits) {
    EXPECT_EQ(rows(LogFormat::long_term, kLongTerm),
              "Time,Grain Temp (F),Incoming Temp (F),Incoming Moisture (%),Outgoing Temp (F),"
              "Outgoing Moisture (%),Meter Roll Speed (RPM),Bin\n"
              "14:03:22,105.0,66.7,22.0,85.0,15.5,123.4,7\n"
              "00:00:05,-5.0,-10.0,30.0,0.0,0.5,123.4,0\n");
    // Setting both options shows that they act on different columns. 105 F becomes (105 - 32) * 5
    // / 9 = 40.56, printed 40.6, and the raw roll speed 1234 goes from 123.4 to 12.34.
    CsvOptions tower_celsius;
    tower_celsius.tower = true;
    tower_celsius.celsius = true;
    EXPECT_EQ(rows(LogFormat::long_term, kLongTerm, tower_celsius),
              "Time,Grain Temp (C),Incoming Temp (C),Incoming Moisture (%),Outgoing Temp (C),"
              "Outgoing Moisture (%),Meter Roll Speed (RPM),Bin\n"
              "14:03:22,40.6,19.3,22.0,29.4,15.5,12.34,7\n"
              "00:00:05,-20.6,-23.3,30.0,-17.8,0.5,12.34,0\n");
}

// A sample ends with hour, minute, second, month and day and has no bin. Its roll output, 55, is a
// percentage printed without decimals.
TEST(Csv, SampleRowsCarryTheDate) {
    const std::string expected =
        "Date,Time,Grain Temp (F),Incoming Temp (F),Incoming Moisture (%),Outgoing Temp (F),"
        "Outgoing Moisture (%),Meter Roll Output (%)\n"
        "12/31,23:59:58,105.0,66.7,22.0,85.0,15.5,55\n";
    EXPECT_EQ(rows(LogFormat::graph, kSample), expected);
    EXPECT_EQ(rows(LogFormat::day, kSample), expected);
}

// The name wins whatever the size: 17 bytes is no whole number of 16-byte records, yet the
// long-term name settles it. Letter case does not matter. The graph name contains the day name, so
// finding DATA_LOG_24HR somewhere in a name is not enough to call it a day file. By size, 32 is
// two 16-byte records and 36 is two 18-byte ones, which is reported as graph.
TEST(Csv, FormatFromNameOrSize) {
    struct Case {
        const char* name;
        std::uint64_t size;
        std::optional<LogFormat> format;
    };
    const Case cases[] = {
        {"LongTermDataLog.dat", 144, LogFormat::long_term},
        {"LongTermDataLog09_05_21_14_03_22.DAT", 17, LogFormat::long_term},
        {"GRAPH_DATA_LOG_24HR09_05_21_14_03_22.DAT", 144, LogFormat::graph},
        {"data_log_24hr09_05_21_14_03_22.dat", 18, LogFormat::day},
        {"copy.bin", 32, LogFormat::long_term},
        {"copy.bin", 36, LogFormat::graph},
        {"copy.bin", 288, std::nullopt},  // both sizes divide it
        {"copy.bin", 0, std::nullopt},
        {"copy.bin", 37, std::nullopt},
    };
    for (const Case& c : cases) {
        const Detection d = detect_format(c.name, c.size);
        EXPECT_EQ(d.format, c.format) << c.name << " " << c.size;
        // A missing format must come with an error and a found one without, so a caller can test
        // either.
        EXPECT_EQ(d.error.empty(), c.format.has_value()) << c.name << " " << c.size;
    }
}

class CsvFiles : public ::testing::Test, protected test::LogFolder {
protected:
    std::string run_export(const fs::path& file, std::optional<LogFormat> format, CsvOptions o,
                           Export& result) {
        std::FILE* out = std::tmpfile();
        result = export_csv(file, format, o, out);
        // A stream that was just written must be repositioned before it is read, and reading has
        // to start at the first byte.
        std::rewind(out);
        std::string text;
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, out)) text.append(buf, n);
        std::fclose(out);
        return text;
    }
};

TEST_F(CsvFiles, AWholeFileAndAPartialRecord) {
    const fs::path file = disk_root() / "LongTermDataLog.dat";
    std::vector<std::uint8_t> bytes = kLongTerm;
    // Three stray bytes after two whole records: 2 * 16 + 3 = 35.
    bytes.insert(bytes.end(), {1, 2, 3});
    test::write_bytes(file, bytes);
    Export result;
    // The refusal comes before the header is written, so the output stays empty and cannot pass
    // for a log without records.
    EXPECT_EQ(run_export(file, std::nullopt, {}, result), "");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("35 bytes is no whole number of 16-byte long-term log records "
                                "(3 bytes over); --skip-tail leaves them out"),
              std::string::npos)
        << result.error;

    CsvOptions skip;
    skip.skip_tail = true;
    const std::string text = run_export(file, std::nullopt, skip, result);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.records, 2u);
    EXPECT_EQ(text, rows(LogFormat::long_term, kLongTerm));
}

TEST_F(CsvFiles, ManyRecordsAcrossReads) {
    // More than one read's worth, so rows from every chunk must come out whole and in order.
    const std::size_t n = 20'000;
    const fs::path file = disk_root() / "GRAPH_DATA_LOG_24HR09_05_21_14_03_22.DAT";
    // 20,000 records of 18 bytes make 360,000 bytes. The number lands in the signed 16-bit grain
    // temperature, so it must not pass 32,767 if it is to print as itself.
    test::write_bytes(file, test::numbered_records(n, kSampleRecordSize));
    Export result;
    const std::string text = run_export(file, std::nullopt, {}, result);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.records, n);
    std::istringstream lines(text);
    std::string line;
    std::size_t count = 0;
    std::string last;
    while (std::getline(lines, line)) {
        ++count;
        last = line;
    }
    // One line more than the records, for the header.
    EXPECT_EQ(count, n + 1);
    EXPECT_EQ(last, "0/0,00:00:00,19999.0,0.0,0.0,0.0,0.0,0");
}

TEST_F(CsvFiles, AMissingFileIsSaid) {
    Export result;
    run_export(disk_root() / "nothing.dat", std::nullopt, {}, result);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("nothing.dat: cannot read it"), std::string::npos) << result.error;
}

// The program itself, as an operator runs it.
class DryerLogs : public ::testing::Test, protected test::LogFolder {
protected:
    struct Run {
        int status;
        std::string out;
    };
    // Runs the program and waits for it. Arguments are wrapped in single quotes, so none may
    // contain one. The next run replaces stderr_text, so check it before calling run again. A
    // program that did not exit normally gives -1, which matches none of the expected codes.
    Run run(std::vector<std::string> args) {
        const fs::path out = dir.path() / "stdout.txt";
        const fs::path err = dir.path() / "stderr.txt";
        std::string command = DRYER_LOGS_PATH;
        for (const std::string& a : args) command += " '" + a + "'";
        command += " >" + out.string() + " 2>" + err.string();
        const int status = std::system(command.c_str());
        const auto o = test::read_bytes(out);
        const auto e = test::read_bytes(err);
        stderr_text.assign(e.begin(), e.end());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(o.begin(), o.end())};
    }
    std::string stderr_text;
};

TEST_F(DryerLogs, HelpVersionAndBadUse) {
    const Run help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: dryer-logs"), std::string::npos);
    const Run version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // prefix test.
    EXPECT_EQ(version.out.rfind("dryer-logs ", 0), 0u);
    // Wrong usage exits with 2, unlike a file that is refused, which exits with 1.
    EXPECT_EQ(run({"--format", "weekly", "x"}).status, 2);
    EXPECT_EQ(stderr_text.rfind("dryer-logs: ", 0), 0u) << stderr_text;
    EXPECT_EQ(run({}).status, 2);
}

TEST_F(DryerLogs, EachKindOfFile) {
    const fs::path lt = disk_root() / "DataLog" / "LongTermDataLog.dat";
    const fs::path day = disk_root() / "ShortTermDataLog" / "DATA_LOG_24HR09_05_21_14_03_22.DAT";
    const fs::path odd = disk_root() / "unnamed.bin";
    test::write_bytes(lt, kLongTerm);
    test::write_bytes(day, kSample);
    // 288 zero bytes are 18 long-term records or 16 samples, and the name gives no hint, so the
    // program must refuse until --format decides.
    test::write_bytes(odd, std::vector<std::uint8_t>(288, 0));

    Run r = run({lt.string()});
    EXPECT_EQ(r.status, 0) << stderr_text;
    EXPECT_EQ(r.out, rows(LogFormat::long_term, kLongTerm));

    const fs::path csv = dir.path() / "day.csv";
    r = run({"--celsius", "-o", csv.string(), day.string()});
    EXPECT_EQ(r.status, 0) << stderr_text;
    // With -o the CSV goes to the named file, so it is compared from there and not from r.out.
    const auto written = test::read_bytes(csv);
    CsvOptions celsius;
    celsius.celsius = true;
    EXPECT_EQ(std::string(written.begin(), written.end()), rows(LogFormat::day, kSample, celsius));

    r = run({odd.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(stderr_text.find("give --format"), std::string::npos) << stderr_text;
    r = run({"--format", "graph", odd.string()});
    EXPECT_EQ(r.status, 0) << stderr_text;
}

}  // namespace
}  // namespace orvane::logging
