// A store's file as another program sees it: the store tests read and write
// it straight through SQLite, past the game's own store.
#pragma once

#include <sqlite3.h>

#include <map>
#include <string>

namespace tether::test {

/// Every row the file holds, read as another program would (empty when it cannot be read).
inline std::map<std::string, int> onDisk(const std::string& path) {
    std::map<std::string, int> rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &q, nullptr) == SQLITE_OK)
        while (sqlite3_step(q) == SQLITE_ROW)
            rows[reinterpret_cast<const char*>(sqlite3_column_text(q, 0))] = sqlite3_column_int(q, 1);
    sqlite3_finalize(q);
    sqlite3_close(db);
    return rows;
}

/// Runs `statements` on the file as another program would; true when all of them ran.
inline bool sql(const std::string& path, const std::string& statements) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace tether::test
