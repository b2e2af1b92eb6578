#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace orvane::test {

// Overwrites the second leaf page of `tree` (a table or an index) in a real SQLite file with
// junk, as a bad sector or a cut write would leave it. False when the tree has no such page.
inline bool damage_page_of(const std::filesystem::path& file, const std::string& tree) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* s = nullptr;
    sqlite3_int64 page = 0;
    sqlite3_int64 size = 0;
    if (sqlite3_prepare_v2(
            db,
            "SELECT pageno, (SELECT page_size FROM pragma_page_size) FROM dbstat"
            " WHERE name = ?1 AND pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET 1",
            -1, &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(s, 1, tree.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(s) == SQLITE_ROW) {
            page = sqlite3_column_int64(s, 0);
            size = sqlite3_column_int64(s, 1);
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    if (page == 0) return false;
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp((page - 1) * size);
    const std::string junk(static_cast<std::size_t>(size), '\xA5');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    return static_cast<bool>(f);
}

}  // namespace orvane::test
