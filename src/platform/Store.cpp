#include "platform/Store.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace tether {

namespace {

// A prepared statement that finalizes itself.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    explicit operator bool() const { return s != nullptr; }
};

int clampToInt(sqlite3_int64 v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

} // namespace

Store::Store(std::string path, Logger log) : path_(std::move(path)), log_(std::move(log)) {
    if (open()) return;
    int code = db_ ? sqlite3_errcode(db_) : SQLITE_CANTOPEN;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        // Another copy of the game holds the file: it is in use, not damaged.
        report("stored settings: " + path_ + " is in use by another program (" + sqlite3_errmsg(db_) +
               "); settings will last only for this run");
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    bool moved = moveAside(db_ ? sqlite3_errmsg(db_) : "cannot open");
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    if (!moved) return;  // already reported; settings last only for this run
    if (!open()) {
        report("stored settings: " + path_ + " cannot be created either; settings will last only for this run");
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }
}

Store::~Store() {
    if (db_) sqlite3_close(db_);
}

std::string Store::defaultPath() {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) base = x;
    else if (const char* h = std::getenv("HOME"); h && *h) base = std::string(h) + "/.local/share";
    else base = ".";
    return base + "/tether/settings.db";
}

void Store::report(const std::string& line) const {
    if (log_) log_(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

bool Store::open() {
    if (path_ != ":memory:") {
        std::error_code ec;
        fs::path parent = fs::path(path_).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
    }
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db_, 2000);
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);";
    if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    // Reading every row proves the file is a database we can use.
    Stmt check(db_, "PRAGMA quick_check");
    if (!check || sqlite3_step(check.s) != SQLITE_ROW) return false;
    const unsigned char* verdict = sqlite3_column_text(check.s, 0);
    if (!verdict || std::string(reinterpret_cast<const char*>(verdict)) != "ok") return false;
    Stmt all(db_, "SELECT key, value FROM settings");
    if (!all) return false;
    int rc;
    while ((rc = sqlite3_step(all.s)) == SQLITE_ROW) {}
    return rc == SQLITE_DONE;
}

bool Store::moveAside(const std::string& why) {
    if (path_ == ":memory:") return true;
    std::error_code typeError;
    if (fs::exists(path_, typeError) && !fs::is_regular_file(path_, typeError)) {
        // A folder (or device) given as the store is not ours to rename.
        report("stored settings: " + path_ + " is not a database file (" + why +
               "); settings will last only for this run");
        return false;
    }
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string dest = path_ + ".damaged-" + stamp;
    for (int n = 2; fs::exists(dest); ++n) dest = path_ + ".damaged-" + stamp + "-" + std::to_string(n);
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    std::error_code ec;
    fs::rename(path_, dest, ec);
    if (ec) {
        report("stored settings: " + path_ + " cannot be read (" + why + ") nor moved aside (" +
               ec.message() + "); settings will last only for this run");
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code e2;
        if (fs::exists(path_ + suffix)) fs::rename(path_ + suffix, dest + suffix, e2);
    }
    movedAside_ = dest;
    report("stored settings: " + path_ + " cannot be read (" + why + "); moved it to " + dest +
           " and started with empty settings");
    return true;
}

int Store::getInt(const std::string& key) const {
    if (!db_) {
        auto it = fallback_.find(key);
        return it == fallback_.end() ? 0 : it->second;
    }
    Stmt q(db_, "SELECT value FROM settings WHERE key = ?1");
    if (!q) return 0;
    sqlite3_bind_text(q.s, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(q.s) != SQLITE_ROW) return 0;
    return clampToInt(sqlite3_column_int64(q.s, 0));
}

bool Store::hasKey(const std::string& key) const {
    if (!db_) return fallback_.count(key) > 0;
    Stmt q(db_, "SELECT 1 FROM settings WHERE key = ?1");
    if (!q) return false;
    sqlite3_bind_text(q.s, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(q.s) == SQLITE_ROW;
}

void Store::setInt(const std::string& key, int value) {
    if (!db_) {
        fallback_[key] = value;
        return;
    }
    Stmt q(db_, "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    if (q) {
        sqlite3_bind_text(q.s, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(q.s, 2, value);
        if (sqlite3_step(q.s) == SQLITE_DONE) return;
    }
    report("stored settings: cannot write '" + key + "' (" + sqlite3_errmsg(db_) + ")");
}

void Store::deleteAll() {
    if (!db_) {
        fallback_.clear();
        return;
    }
    if (sqlite3_exec(db_, "DELETE FROM settings", nullptr, nullptr, nullptr) != SQLITE_OK)
        report(std::string("stored settings: cannot delete all (") + sqlite3_errmsg(db_) + ")");
}

std::map<std::string, int> Store::all() const {
    if (!db_) return fallback_;
    std::map<std::string, int> out;
    Stmt q(db_, "SELECT key, value FROM settings ORDER BY key");
    if (!q) return out;
    while (sqlite3_step(q.s) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(q.s, 0);
        if (k) out[reinterpret_cast<const char*>(k)] = clampToInt(sqlite3_column_int64(q.s, 1));
    }
    return out;
}

} // namespace tether
