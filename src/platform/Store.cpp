#include "platform/Store.h"

#include <sqlite3.h>

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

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

// Codes that say the file is fine but this program may not write it (or its folder).
bool isPermission(int code) {
    code &= 0xff;
    return code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_PERM || code == SQLITE_IOERR ||
           code == SQLITE_AUTH;
}
bool isBusy(int code) {
    code &= 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}
bool isDamage(int code) {
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT;
}

} // namespace

Store::Store(std::string path, Logger log) : path_(std::move(path)), log_(std::move(log)) {
    std::string why;
    Opened result = open(why);
    // Another copy of the game busy writing is waited for, as a write would be.
    for (int attempt = 1; result == Opened::Busy && attempt < kWriteTries; ++attempt) {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(50 * attempt));
        result = open(why);
    }
    if (result == Opened::Busy) result = Opened::NotUsable;
    if (result != Opened::NotUsable) inUse_ = false;
    if (result == Opened::Damaged) {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        if (!moveAside(why)) return; // already reported; settings last only for this run
        result = open(why);
        if (result != Opened::Ok && result != Opened::ReadOnly) {
            sessionOnly("stored settings: " + path_ + " cannot be created either (" + why +
                        "); settings will last only for this run");
            return;
        }
    }
    if (result == Opened::NotUsable) sessionOnly(why);
}

Store::~Store() {
    if (db_) sqlite3_close(db_);
}

std::string Store::defaultPath(std::string* note) {
    auto say = [&](const std::string& s) {
        if (note) *note = s;
    };
    const char* x = std::getenv("XDG_DATA_HOME");
    if (x && *x && x[0] == '/') return std::string(x) + "/tether/settings.db";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) home = h;
    else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) home = pw->pw_dir;
    std::string base = home.empty() ? "." : home + "/.local/share";
    std::string path = base + "/tether/settings.db";
    if (x && *x)
        say("stored settings: XDG_DATA_HOME is not an absolute path ('" + std::string(x) +
            "'), so it is ignored; using " + path);
    else if (!std::getenv("HOME") || !*std::getenv("HOME")) say("stored settings: HOME is not set; using " + path);
    return path;
}

void Store::report(const std::string& line) const {
    if (log_) log_(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

void Store::sessionOnly(const std::string& line) {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    readOnly_ = false;
    savesOff_ = true;
    report(line);
}

Store::Opened Store::open(std::string& why) {
    readOnly_ = false;
    inUse_ = false;
    const bool memory = path_ == ":memory:";
    std::error_code ec;
    if (!memory) {
        if (fs::exists(path_, ec) && !fs::is_regular_file(path_, ec)) {
            // A folder (or device) given as the store is not ours to open or rename.
            why = "stored settings: " + path_ + " is not a database file; settings will last only for this run";
            return Opened::NotUsable;
        }
        fs::path parent = fs::path(path_).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
    }
    auto errorText = [&] { return std::string(db_ ? sqlite3_errmsg(db_) : "out of memory"); };
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = "stored settings: " + path_ + " cannot be opened (" + errorText() +
              "); settings will last only for this run";
        return Opened::NotUsable;
    }
    sqlite3_busy_timeout(db_, 2000);
    // Held with reads shut out (an exclusive lock) is not going to pass; a writer
    // holding the write lock between two commits is, and the open is tried again.
    auto inUse = [&](bool passing = true) {
        why = "stored settings: " + path_ + " is in use by another program (" + errorText() +
              "); settings will last only for this run";
        inUse_ = true;
        return passing ? Opened::Busy : Opened::NotUsable;
    };

    // First the file's health, before anything is written to it.
    {
        // The full check: the quick one passes an index that no longer matches its table.
        Stmt check(db_, "PRAGMA integrity_check");
        rc = check ? sqlite3_step(check.s) : sqlite3_errcode(db_);
        if (rc != SQLITE_ROW) {
            if (isBusy(rc)) return inUse(false);
            if (isDamage(rc)) return why = errorText(), Opened::Damaged;
            why = "stored settings: " + path_ + " cannot be read (" + errorText() +
                  "); settings will last only for this run";
            return Opened::NotUsable;
        }
        const unsigned char* verdict = sqlite3_column_text(check.s, 0);
        std::string v = verdict ? reinterpret_cast<const char*>(verdict) : "";
        if (v != "ok") return why = "integrity check: " + v, Opened::Damaged;
    }

    // Then whether we may write it: a read-only file or folder is not damage.
    readOnly_ = sqlite3_db_readonly(db_, "main") == 1;
    std::string writeError;
    if (!readOnly_) {
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
        rc = sqlite3_exec(db_,
                          "BEGIN IMMEDIATE;"
                          "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                          "CREATE TABLE tether_write_probe(x);"
                          "ROLLBACK;",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            int code = sqlite3_extended_errcode(db_);
            writeError = errorText();
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            if (isBusy(code)) return inUse();
            if (!isPermission(code)) return why = writeError, Opened::Damaged;
            readOnly_ = true;
        } else {
            rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);",
                              nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                if (isBusy(sqlite3_errcode(db_))) return inUse();
                return why = errorText(), Opened::Damaged;
            }
        }
    }

    // A healthy database whose settings table has other columns is someone else's.
    bool hasTable = false, hasKey = false, hasValue = false;
    {
        Stmt cols(db_, "PRAGMA table_info(settings)");
        while (cols && sqlite3_step(cols.s) == SQLITE_ROW) {
            hasTable = true;
            const unsigned char* n = sqlite3_column_text(cols.s, 1);
            std::string name = n ? reinterpret_cast<const char*>(n) : "";
            hasKey |= name == "key";
            hasValue |= name == "value";
        }
    }
    if (hasTable && !(hasKey && hasValue)) {
        why = "stored settings: " + path_ +
              " holds a settings table with the wrong columns (not this game's); it is left as it is and "
              "settings will last only for this run";
        return Opened::NotUsable;
    }
    if (hasTable) {
        // Without a unique key a write would add a second row instead of replacing one.
        Stmt upsert(db_, "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        if (!upsert) {
            why = "stored settings: " + path_ +
                  " holds a settings table whose keys are not unique (not this game's); it is left as it is "
                  "and settings will last only for this run";
            return Opened::NotUsable;
        }
        // Reading every row proves the table can be used.
        Stmt all(db_, "SELECT key, value FROM settings");
        if (!all) return why = errorText(), Opened::Damaged;
        while ((rc = sqlite3_step(all.s)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            if (isBusy(rc)) return inUse();
            return why = errorText(), Opened::Damaged;
        }
    }
    if (readOnly_) {
        savesOff_ = true;
        report("stored settings: " + path_ + " can be read but not written (" +
               (writeError.empty() ? std::string("the file is read-only") : writeError) +
               "); playing on with saves off: progress of this run will not be kept");
        return Opened::ReadOnly;
    }
    return Opened::Ok;
}

bool Store::moveAside(const std::string& why) {
    if (path_ == ":memory:") return true;
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string dest = path_ + ".damaged-" + stamp;
    for (int n = 2; fs::exists(dest); ++n) dest = path_ + ".damaged-" + stamp + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path_, dest, ec);
    if (ec) {
        sessionOnly("stored settings: " + path_ + " is damaged (" + why + ") and cannot be moved aside (" +
                    ec.message() + "); settings will last only for this run");
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code e2;
        if (fs::exists(path_ + suffix)) fs::rename(path_ + suffix, dest + suffix, e2);
    }
    movedAside_ = dest;
    report("stored settings: " + path_ + " is damaged (" + why + "); moved it to " + dest +
           " and started with empty settings");
    return true;
}

int Store::getInt(const std::string& key) const {
    if (auto it = overlay_.find(key); it != overlay_.end()) return it->second;
    if (!db_ || hideStored_) return 0;
    Stmt q(db_, "SELECT value FROM settings WHERE key = ?1");
    if (!q) return 0;
    sqlite3_bind_text(q.s, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(q.s) != SQLITE_ROW) return 0;
    return clampToInt(sqlite3_column_int64(q.s, 0));
}

bool Store::hasKey(const std::string& key) const {
    if (overlay_.count(key)) return true;
    if (!db_ || hideStored_) return false;
    Stmt q(db_, "SELECT 1 FROM settings WHERE key = ?1");
    if (!q) return false;
    sqlite3_bind_text(q.s, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(q.s) == SQLITE_ROW;
}

bool Store::writeRow(const std::string& key, int value) {
    Stmt q(db_, "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    if (!q) return false;
    sqlite3_bind_text(q.s, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(q.s, 2, value);
    return sqlite3_step(q.s) == SQLITE_DONE;
}

void Store::setInt(const std::string& key, int value) {
    if (savesOff_) {
        overlay_[key] = value;
        // Unlike a read-only file, a file in use was meant to be written: each write is lost.
        if (inUse_ && depth_ == 0) lostWrite();
        return;
    }
    transaction([&] {
        if (!writeRow(key, value)) {
            writeFailed_ = true;
            lastError_ = "cannot write '" + key + "': " + sqlite3_errmsg(db_);
        }
    });
}

void Store::deleteAll() {
    if (savesOff_) {
        overlay_.clear();
        hideStored_ = true;
        return;
    }
    transaction([&] {
        if (sqlite3_exec(db_, "DELETE FROM settings", nullptr, nullptr, nullptr) != SQLITE_OK) {
            writeFailed_ = true;
            lastError_ = std::string("cannot delete all: ") + sqlite3_errmsg(db_);
        }
    });
}

void Store::lostWrite() {
    if (failedWrites_++ == 0)
        report("stored settings: progress could not be saved to " + path_ +
               " (another program held it when the game started); it lasts only for this run");
}

bool Store::transaction(const std::function<void()>& body) {
    if (savesOff_ || depth_ > 0) {
        depth_++;
        try {
            body();
        } catch (...) {
            depth_--;
            throw;
        }
        depth_--;
        if (inUse_ && depth_ == 0) {
            lostWrite();
            return false;
        }
        return true; // with saves off (a read-only file) nothing is lost that was not said at the start
    }
    for (int attempt = 0; attempt < kWriteTries; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
        // IMMEDIATE takes the write lock before the first read, so what the body
        // reads cannot change under it before its writes commit.
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            lastError_ = sqlite3_errmsg(db_);
            continue;
        }
        writeFailed_ = false;
        depth_ = 1;
        try {
            body();
        } catch (...) {
            depth_ = 0;
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        depth_ = 0;
        if (!writeFailed_ && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        if (!writeFailed_) lastError_ = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    failedWrites_++;
    report("stored settings: progress could not be saved to " + path_ + " (" + lastError_ + ", after " +
           std::to_string(kWriteTries) + " tries)");
    return false;
}

std::map<std::string, int> Store::all() const {
    std::map<std::string, int> out;
    if (db_ && !hideStored_) {
        Stmt q(db_, "SELECT key, value FROM settings ORDER BY key");
        while (q && sqlite3_step(q.s) == SQLITE_ROW) {
            const unsigned char* k = sqlite3_column_text(q.s, 0);
            // By length: a key may hold a NUL byte.
            if (k)
                out[std::string(reinterpret_cast<const char*>(k), size_t(sqlite3_column_bytes(q.s, 0)))] =
                    clampToInt(sqlite3_column_int64(q.s, 1));
        }
    }
    for (auto& [k, v] : overlay_) out[k] = v;
    return out;
}

} // namespace tether
