/*
 * Runs the property database against real SQLite files in a temporary folder. The fixture creates
 * no volume itself, so each test starts from a path and calls create_if_missing() when it needs a
 * table. Beyond storing, sorting and deleting, the tests kill a writing process, damage an index
 * page and put foreign bytes in the file, then look at which fault and which records come back.
 */
#include "platform/core/property_database.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/core/testing/sqlite_damage.h"
#include "platform/core/testing/temp_folder.h"

namespace orvane {
namespace {

// dir must stay declared before db: members are initialized in that order, and db takes its path
// from dir.
class Database : public ::testing::Test {
protected:
    test::TempFolder dir;
    PropertyDatabase db{dir.path() / "ShutdownHistoryDB"};
};

std::vector<std::string> messages(const PropertyDatabase::ReadResult& r) {
    std::vector<std::string> out;
    for (const PropertyRecord& rec : r.records) out.push_back(rec.message);
    return out;
}

TEST_F(Database, NothingWorksBeforeTheDatabaseIsCreated) {
    EXPECT_FALSE(db.append({"0201 - FAN #1 MOTOR OVERLOAD", "FAN/HEATER #1", 1}));
    EXPECT_EQ(db.record_count(), std::nullopt);
    const auto r = db.read(SortOrder::time_message_node, 10);
    // The stage is open, not mount, because SQLite opens a missing file as an empty database and
    // only the table is found missing.
    EXPECT_EQ(r.failure.stage, PropertyDatabase::Stage::open);
    EXPECT_EQ(r.failure.code, PropertyDatabase::kFileNotFound);
}

TEST_F(Database, CreateIfMissingKeepsWhatIsThere) {
    ASSERT_TRUE(db.create_if_missing());
    EXPECT_EQ(db.record_count(), 0u);
    ASSERT_TRUE(db.append({"0E01 - A", "MAIN I/O", 5}));
    ASSERT_TRUE(db.create_if_missing());
    EXPECT_EQ(db.record_count(), 1u);
}

TEST_F(Database, MountFailsWhereNoFileCanBeMade) {
    // SQLite creates a missing file but not a missing folder, so this fails at the mount with
    // SQLite's own code.
    PropertyDatabase nowhere(dir.path() / "missing-folder" / "ShutdownHistoryDB");
    EXPECT_FALSE(nowhere.create_if_missing());
    EXPECT_FALSE(nowhere.append({"x", "y", 1}));
    const auto r = nowhere.read(SortOrder::message_node_time, 10);
    EXPECT_EQ(r.failure.stage, PropertyDatabase::Stage::mount);
    EXPECT_NE(r.failure.code, 0);
}

TEST_F(Database, AFileThatIsNoDatabaseFailsToOpen) {
    std::ofstream(db.volume_file()) << std::string(4096, 'x');
    EXPECT_FALSE(db.append({"x", "y", 1}));
    EXPECT_FALSE(db.read(SortOrder::message_node_time, 10).ok());
    // The foreign file has to be deleted first, as create_if_missing() refuses to write over it.
    ASSERT_TRUE(db.delete_volume());
    ASSERT_TRUE(db.create_if_missing());
    EXPECT_EQ(db.record_count(), 0u);
}

TEST_F(Database, ReadsInEachSortOrder) {
    ASSERT_TRUE(db.create_if_missing());
    // Written in none of the three orders. The two "0201 - FAN" records share message and node, so
    // only the time, 50 before 100, can place them.
    const PropertyRecord recs[] = {
        {"0E05 - DOOR", "MAIN I/O", 300},     {"0201 - FAN", "FAN/HEATER #1", 100},
        {"0F02 - MAX", "MOISTURE CONT", 200}, {"0201 - FAN", "FAN/HEATER #1", 50},
        {"0105 - CABLE", "ZZ", 400},
    };
    for (const auto& r : recs) ASSERT_TRUE(db.append(r));
    struct Case {
        SortOrder order;
        std::vector<std::uint64_t> times;
    };
    // By message, "0105" (400) comes first, then "0201" (50, 100), "0E05" (300) and "0F02" (200).
    // By node, "MAIN I/O" precedes "MOISTURE CONT", which puts 300 before 200.
    const Case cases[] = {
        {SortOrder::message_node_time, {400, 50, 100, 300, 200}},
        {SortOrder::node_message_time, {50, 100, 300, 200, 400}},
        {SortOrder::time_message_node, {50, 100, 200, 300, 400}},
    };
    for (const Case& c : cases) {
        const auto r = db.read(c.order, 100);
        ASSERT_TRUE(r.ok());
        std::vector<std::uint64_t> times;
        for (const auto& rec : r.records) times.push_back(rec.file_time);
        EXPECT_EQ(times, c.times) << static_cast<int>(c.order);
    }
    // The limit applies after sorting, so these are the records of times 50 and 100, not the first
    // two written.
    const auto first_two = db.read(SortOrder::time_message_node, 2);
    EXPECT_EQ(messages(first_two), (std::vector<std::string>{"0201 - FAN", "0201 - FAN"}));
}

TEST_F(Database, TextIsStoredAsGivenAndBoundNotParsed) {
    ASSERT_TRUE(db.create_if_missing());
    // Pasted into SQL, the quotes, bracket and semicolon would end the string; bound as a
    // parameter they are plain text. The node name covers UTF-8 beyond ASCII.
    const PropertyRecord odd{"0E18 - it's \"odd\"); DROP TABLE records; --", "ÄÖ°", 7};
    ASSERT_TRUE(db.append(odd));
    const auto r = db.read(SortOrder::message_node_time, 10);
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_EQ(r.records[0], odd);
}

TEST_F(Database, DeleteVolumeRemovesEveryRecord) {
    ASSERT_TRUE(db.create_if_missing());
    ASSERT_TRUE(db.append({"a", "b", 1}));
    ASSERT_TRUE(db.delete_volume());
    EXPECT_FALSE(std::filesystem::exists(db.volume_file()));
    ASSERT_TRUE(db.create_if_missing());
    EXPECT_EQ(db.record_count(), 0u);
}

// A writer killed in the middle of a burst loses nothing it had reported as written, and
// leaves a volume that opens and reads.
TEST_F(Database, RecordsSurviveAWriterKilledMidBurst) {
    ASSERT_TRUE(db.create_if_missing());
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Forking is possible here because db holds only a path; an open SQLite connection must not be
    // carried into a child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        for (std::uint32_t i = 0;; ++i) {
            // _exit skips the destructors and the test framework copied from the parent. Codes 3
            // and 4 tell a failed append from a failed pipe write.
            if (!db.append({"record " + std::to_string(i), "NODE", i})) ::_exit(3);
            // Sent only after append() has returned, so each number in the pipe stands for a
            // record reported as written.
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
        }
    }
    ::close(fds[1]);
    std::uint32_t last = 0;
    // Waiting for 20 numbers makes sure that the kill lands on a writer already at work.
    for (int n = 0; n < 20; ++n)
        ASSERT_EQ(::read(fds[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped on its own: " << status;
    // Whatever reached the pipe before the kill was committed.
    std::uint32_t reported;
    // Drains what was still in the pipe. The parent's write end must be closed by now, or the read
    // would wait forever instead of returning 0.
    while (::read(fds[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported))
        last = reported;
    ::close(fds[0]);

    const auto count = db.record_count();
    ASSERT_TRUE(count.has_value());
    // Numbers start at 0, so a last number of 19 means at least 20 records. One more may exist if
    // the kill fell between the commit and the pipe write.
    EXPECT_GE(*count, last + 1u);
    const auto r = db.read(SortOrder::time_message_node, *count);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.records.size(), *count);
    // Comparing each record with its position shows that there are no gaps or repeats.
    for (std::size_t i = 0; i < r.records.size(); ++i) {
        EXPECT_EQ(r.records[i].file_time, i);
        EXPECT_EQ(r.records[i].message, "record " + std::to_string(i));
    }
    EXPECT_TRUE(db.append({"after", "NODE", 1u << 30}));
}

// A damaged page met while reading is an error, never the end of the records; the records the
// damaged structure held are still reachable through the others.
TEST_F(Database, DamageIsAnErrorAndTheOtherStructuresStillHoldTheRecords) {
    ASSERT_TRUE(db.create_if_missing());
    // Starting at 1000 keeps four digits, so the messages sort as text in the same order as their
    // numbers.
    for (std::uint64_t i = 0; i < 300; ++i)
        ASSERT_TRUE(db.append({"message " + std::to_string(1000 + i), "NODE", i}));
    ASSERT_TRUE(db.check().ok());
    ASSERT_TRUE(test::damage_page_of(db.volume_file(), "by_time"));

    EXPECT_EQ(db.check().fault, PropertyDatabase::Fault::damaged);
    const auto r = db.read(SortOrder::time_message_node, 1000);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.failure.stage, PropertyDatabase::Stage::read);
    EXPECT_EQ(r.status.fault, PropertyDatabase::Fault::damaged);
    EXPECT_LT(r.records.size(), 300u);

    const auto aside = db.move_aside("damaged");
    ASSERT_TRUE(aside.has_value());
    EXPECT_EQ(aside->filename(), "ShutdownHistoryDB.damaged");
    ASSERT_TRUE(db.create_if_missing());
    // Exactly 300: the scans meet the same rows several times, but each rowid is copied once.
    EXPECT_EQ(db.salvage_from(*aside), 300u);
    const auto all = db.read(SortOrder::time_message_node, 1000);
    ASSERT_TRUE(all.ok());
    ASSERT_EQ(all.records.size(), 300u);
    for (std::uint64_t i = 0; i < 300; ++i) EXPECT_EQ(all.records[i].file_time, i);
}

TEST_F(Database, ItsFaultsAreToldApart) {
    using F = PropertyDatabase::Fault;
    EXPECT_EQ(db.check().fault, F::no_database);
    std::ofstream(db.volume_file(), std::ios::trunc) << std::string(4096, 'x');
    EXPECT_EQ(db.check().fault, F::not_a_database);
    EXPECT_EQ(db.create_if_missing().fault, F::not_a_database);  // left alone, not written over
    EXPECT_EQ(db.append({"a", "b", 1}).fault, F::not_a_database);
    ASSERT_TRUE(db.delete_volume());
    ASSERT_TRUE(db.create_if_missing());
    EXPECT_TRUE(db.check().ok());
}

}  // namespace
}  // namespace orvane
