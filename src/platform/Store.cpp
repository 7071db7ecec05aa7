#include "platform/Store.h"

#include <sqlite3.h>

#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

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

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kUpsert = "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// How long the open waits for a writer part-way through its commit (a
// rollback-journal file shuts readers out for that moment).
constexpr int kOpenBusyMs = 200;

int clampToInt(sqlite3_int64 v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

bool isBusy(int code) {
    code &= 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}
bool isDamage(int code) {
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT;
}
// The file is fine, but it (or its folder, or the disk) cannot take a write now.
bool isWriteFault(int code) {
    code &= 0xff;
    return code == SQLITE_FULL || code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_PERM ||
           code == SQLITE_IOERR || code == SQLITE_AUTH || code == SQLITE_NOMEM;
}

// Less than this free in the store's folder reads as a full disk: SQLite needs
// 32 KB for a WAL file's shared memory alone.
constexpr unsigned long long kLowSpace = 64 * 1024;
bool lowOnSpace(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    struct statvfs st {};
    if (statvfs(folder.empty() ? "." : folder.c_str(), &st) != 0) return false;
    return (unsigned long long)st.f_bavail * st.f_frsize < kLowSpace;
}

// Why a write could not be made, in the player's words.
std::string faultText(int code, const std::string& message, const std::string& path) {
    if ((code & 0xff) == SQLITE_FULL || lowOnSpace(path)) return "the disk is full";
    if ((code & 0xff) == SQLITE_READONLY || (code & 0xff) == SQLITE_PERM || (code & 0xff) == SQLITE_CANTOPEN ||
        (code & 0xff) == SQLITE_AUTH)
        return "the file or its folder is read-only (" + message + ")";
    return message;
}

// SQLite writes 1 (rollback journal) or 2 (WAL) in header bytes 18 and 19; any
// other value is not a file SQLite made. It opens a file with a larger byte 18
// read-only, which would pass for a read-only file when it is damage.
std::string headerDamage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char h[100];
    if (!in.read(h, sizeof h)) return "";
    if (std::string(h, 16) != std::string("SQLite format 3\0", 16)) return ""; // SQLite itself says
    auto ok = [](unsigned char b) { return b == 1 || b == 2; };
    unsigned char w = static_cast<unsigned char>(h[18]), r = static_cast<unsigned char>(h[19]);
    if (ok(w) && ok(r)) return "";
    return "its header gives file format versions " + std::to_string(w) + " and " + std::to_string(r) +
           " (bytes 18 and 19), which SQLite never writes";
}

// A file name as an SQLite URI, for the read-only ways of opening it.
std::string uriFor(const std::string& path, const char* query) {
    std::string out = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else out += char(c);
    }
    return out + "?" + query;
}

} // namespace

// A read or write of the file that failed during a flush: the try is rolled back.
struct Store::FileError {
    int code;
    std::string message;
};

Store::Store(std::string path, Logger log, Checks checks) : path_(std::move(path)), log_(std::move(log)) {
    checksLater_ = checks == Checks::Later && path_ != ":memory:";
    std::string why;
    Opened result = open(why);
    settle(result, why, false);
}

// What an open (or the checks after it) found, acted on. `played`: the game has
// played on the rows since the first frame, and keeps them whatever is found.
void Store::settle(Opened result, std::string why, bool played) {
    if (result == Opened::Damaged) {
        // A file whose rows could be read (only its header is wrong) gives them to the new one.
        std::map<std::string, int> salvage = std::move(rows_);
        rows_.clear();
        closeConnection();
        if (!moveAside(why)) { // already reported; settings last only for this run
            if (played) rows_ = std::move(salvage);
            return;
        }
        result = open(why);
        if (result != Opened::Ok && result != Opened::ReadOnly) {
            sessionOnly("stored settings: " + path_ + " cannot be created either (" + why +
                            "); settings will last only for this run",
                        "Saves off: the save file cannot be made");
            rows_ = std::move(salvage);
            return;
        }
        if (!salvage.empty()) {
            const size_t n = salvage.size();
            transaction([this, salvage] {
                for (const auto& [k, v] : salvage) setInt(k, v);
            });
            flush();
            report("stored settings: the " + std::to_string(n) + " settings it held could be read and are kept in " +
                   path_);
        }
    }
    if (result == Opened::NotUsable)
        sessionOnly(why, inUse_ ? "Saves off: another program is using the save file"
                                : "Saves off: the save file cannot be used");
}

void Store::completeOpen() {
    if (!checksLater_) return;
    checksLater_ = false;
    if (!db_) return; // settings for this run only: nothing to check
    std::string why;
    sqlite3_busy_timeout(db_, kOpenBusyMs);
    Opened result = checkIntegrity(why);
    if (result == Opened::Ok) {
        const std::string badHeader = headerDamage(path_);
        result = badHeader.empty() ? checkWrites(laterWriteError_) : (why = badHeader, Opened::Damaged);
    }
    if (result == Opened::Unreadable) {
        why = "stored settings: " + path_ + " cannot be checked (" + why +
              "); it is left as it is and settings will last only for this run";
        result = Opened::NotUsable;
    }
    switch (result) {
    case Opened::Ok: break;
    case Opened::Damaged:
        // The game has played on these rows since the first frame: the new file
        // keeps them, with what was written since (which they already hold).
        pending_.clear();
        break;
    case Opened::ReadOnly: pending_.clear(); break; // saves off, as the open said
    default:
        // Shut out by another program: what waited is lost, and said.
        for (size_t i = 0; i < pending_.size(); ++i) lostWrite();
        pending_.clear();
        break;
    }
    settle(result, why, true);
    flush();
}

Store::~Store() {
    flushAtQuit();
    closeConnection();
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

void Store::sessionOnly(const std::string& line, const std::string& notice) {
    closeConnection();
    checksLater_ = false;
    readOnly_ = false;
    savesOff_ = true;
    notice_ = notice;
    report(line);
}

std::string Store::notice() const {
    if (!notice_.empty()) return notice_;
    if (!writeFault_.empty()) return "Saves off: " + writeFault_.substr(0, writeFault_.find(" ("));
    if (saidLocked_) return "Saves waiting: another program is using the save file";
    if (failedWrites_ > 0) return "Progress could not be saved";
    return "";
}

bool Store::openConnection(const std::string& uri, int flags, std::string& why) {
    int rc = sqlite3_open_v2(uri.c_str(), &db_, flags | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) return true;
    why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    closeConnection();
    return false;
}

void Store::closeConnection() {
    sqlite3_finalize(get_);
    sqlite3_finalize(put_);
    get_ = put_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

Store::Opened Store::inUse(std::string& why) {
    // Held with reads shut out (an exclusive lock): not going to pass soon.
    why = "stored settings: " + path_ + " is in use by another program (" + sqlite3_errmsg(db_) +
          "); settings will last only for this run";
    inUse_ = true;
    return Opened::NotUsable;
}

// The full integrity check (the quick one passes an index that no longer matches its table).
Store::Opened Store::checkIntegrity(std::string& why) {
    Stmt check(db_, "PRAGMA integrity_check");
    int rc = check ? sqlite3_step(check.s) : sqlite3_errcode(db_);
    if (rc != SQLITE_ROW) {
        rc = sqlite3_extended_errcode(db_);
        if (isBusy(rc)) return inUse(why);
        why = sqlite3_errmsg(db_);
        return isDamage(rc) ? Opened::Damaged : Opened::Unreadable;
    }
    const unsigned char* verdict = sqlite3_column_text(check.s, 0);
    std::string v = verdict ? reinterpret_cast<const char*>(verdict) : "";
    if (v != "ok") return why = "integrity check: " + v, Opened::Damaged;
    return Opened::Ok;
}

// Reads every row through the open connection, after the integrity check
// unless that waits for completeOpen().
Store::Opened Store::readRows(std::string& why) {
    auto errorText = [&] { return std::string(sqlite3_errmsg(db_)); };
    sqlite3_busy_timeout(db_, kOpenBusyMs);
    if (!checksLater_)
        if (Opened checked = checkIntegrity(why); checked != Opened::Ok) return checked;
    // A healthy database whose settings table has other columns is someone else's.
    bool hasTable = false, hasKey = false, hasValue = false;
    {
        Stmt cols(db_, "PRAGMA table_info(settings)");
        int rc = cols ? SQLITE_ROW : SQLITE_ERROR;
        while (cols && (rc = sqlite3_step(cols.s)) == SQLITE_ROW) {
            hasTable = true;
            const unsigned char* n = sqlite3_column_text(cols.s, 1);
            std::string name = n ? reinterpret_cast<const char*>(n) : "";
            hasKey |= name == "key";
            hasValue |= name == "value";
        }
        if (rc != SQLITE_DONE) {
            // A file whose schema cannot be read (the integrity check says so first, when it runs first).
            rc = sqlite3_extended_errcode(db_);
            if (isBusy(rc)) return inUse(why);
            why = errorText();
            return isDamage(rc) ? Opened::Damaged : Opened::Unreadable;
        }
    }
    if (hasTable && !(hasKey && hasValue)) {
        why = "stored settings: " + path_ +
              " holds a settings table with the wrong columns (not this game's); it is left as it is and "
              "settings will last only for this run";
        return Opened::NotUsable;
    }
    if (!hasTable) return Opened::Ok;
    // Without a unique key a write would add a second row instead of replacing one.
    if (!Stmt(db_, kUpsert)) {
        why = "stored settings: " + path_ +
              " holds a settings table whose keys are not unique (not this game's); it is left as it is "
              "and settings will last only for this run";
        return Opened::NotUsable;
    }
    Stmt all(db_, "SELECT key, value FROM settings");
    if (!all) return why = errorText(), Opened::Damaged;
    std::map<std::string, int> rows;
    int rc;
    while ((rc = sqlite3_step(all.s)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(all.s, 0);
        // By length: a key may hold a NUL byte.
        if (k)
            rows[std::string(reinterpret_cast<const char*>(k), size_t(sqlite3_column_bytes(all.s, 0)))] =
                clampToInt(sqlite3_column_int64(all.s, 1));
    }
    if (rc != SQLITE_DONE) {
        rc = sqlite3_extended_errcode(db_);
        if (isBusy(rc)) return inUse(why);
        if (isDamage(rc)) return why = errorText(), Opened::Damaged;
        why = errorText();
        return Opened::Unreadable;
    }
    rows_ = std::move(rows);
    return Opened::Ok;
}

Store::Opened Store::open(std::string& why) {
    readOnly_ = false;
    inUse_ = false;
    wal_ = false;
    rows_.clear();
    if (path_ == ":memory:") return Opened::Ok; // memory only: there is no file to keep
    std::error_code ec;
    if (fs::exists(path_, ec) && !fs::is_regular_file(path_, ec)) {
        // A folder (or device) given as the store is not ours to open or rename.
        why = "stored settings: " + path_ + " is not a database file; settings will last only for this run";
        return Opened::NotUsable;
    }
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    const std::string badHeader = checksLater_ ? "" : headerDamage(path_);

    // Read first, by whatever way the file can be read; whether it can be
    // written is asked afterwards, and never makes it unreadable.
    std::string readError, writeError;
    Opened read = Opened::Unreadable;
    if (openConnection(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, readError)) read = readRows(readError);
    if (read == Opened::Unreadable && fs::exists(path_, ec)) {
        // A WAL file in a folder this program may not write (or on a full disk)
        // cannot get its shared-memory file: read-only, and as an unchanging
        // file when even that needs one.
        writeError = lowOnSpace(path_) ? "the disk is full" : readError;
        closeConnection();
        for (const char* query : {"mode=ro", "immutable=1"}) {
            std::string e;
            if (openConnection(uriFor(path_, query), SQLITE_OPEN_READONLY, e)) read = readRows(e);
            if (read != Opened::Unreadable) {
                readOnly_ = true;
                if (read != Opened::Ok) readError = e;
                break;
            }
            closeConnection();
        }
    }
    if (read == Opened::Unreadable) {
        closeConnection();
        why = "stored settings: " + path_ + " cannot be read (" + readError +
              "); it is left as it is and settings will last only for this run";
        return Opened::NotUsable;
    }
    if (read != Opened::Ok) return why = readError, read;
    if (checksLater_) {
        laterWriteError_ = writeError;
        return Opened::Ok;
    }
    if (!badHeader.empty()) return why = badHeader, Opened::Damaged; // its rows are read: they are kept
    return checkWrites(writeError);
}

// Whether a file whose rows are read may be written: a read-only file or
// folder, or a full disk, is not damage. `writeError`: why reading it needed
// a read-only way, if it did.
Store::Opened Store::checkWrites(std::string writeError) {
    if (!readOnly_) readOnly_ = sqlite3_db_readonly(db_, "main") == 1;
    if (!readOnly_) {
        sqlite3_busy_timeout(db_, 0); // another writer is not waited for: writes wait instead
        sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        auto mode = [](void* wal, int n, char** v, char**) {
            if (n > 0 && v[0]) *static_cast<bool*>(wal) = std::string(v[0]) == "wal";
            return 0;
        };
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", mode, &wal_, nullptr);
        std::string probe = std::string("BEGIN IMMEDIATE;") + kCreateTable + ";CREATE TABLE tether_write_probe(x);";
        int rc = sqlite3_exec(db_, probe.c_str(), nullptr, nullptr, nullptr);
        int code = sqlite3_extended_errcode(db_);
        std::string message = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr); // busy: made at the first write
        else if (!isBusy(code)) {
            // Held by another writer right now is not read-only: the writes wait for it.
            readOnly_ = true;
            writeError = faultText(code, message, path_);
        }
    }
    if (readOnly_) {
        if (writeError.empty()) writeError = lowOnSpace(path_) ? "the disk is full" : "the file is read-only";
        savesOff_ = true;
        notice_ = "Saves off: " + writeError.substr(0, writeError.find(" ("));
        report("stored settings: " + path_ + " can be read but not written (" + writeError +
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
                        ec.message() + "); settings will last only for this run",
                    "Saves off: the save file is damaged");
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

void Store::fileError(const std::string& what) const {
    throw FileError{sqlite3_extended_errcode(db_), what + ": " + sqlite3_errmsg(db_)};
}

int Store::getInt(const std::string& key) const {
    if (pass_ == Pass::File) {
        // Inside a flush: the file's own value. An error is never read as "absent".
        sqlite3_reset(get_);
        sqlite3_bind_text(get_, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(get_);
        const int value = rc == SQLITE_ROW ? clampToInt(sqlite3_column_int64(get_, 0)) : 0;
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) fileError("cannot read '" + key + "'");
        sqlite3_reset(get_); // a statement left stepping would hold its read snapshot past the commit
        return value;
    }
    auto it = rows_.find(key);
    return it == rows_.end() ? 0 : it->second;
}

bool Store::hasKey(const std::string& key) const {
    if (pass_ == Pass::File) {
        sqlite3_reset(get_);
        sqlite3_bind_text(get_, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(get_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) fileError("cannot read '" + key + "'");
        sqlite3_reset(get_);
        return rc == SQLITE_ROW;
    }
    return rows_.count(key) > 0;
}

std::map<std::string, int> Store::all() const { return rows_; }

void Store::setInt(const std::string& key, int value) {
    if (pass_ == Pass::File) {
        sqlite3_reset(put_);
        sqlite3_bind_text(put_, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(put_, 2, value);
        const int rc = sqlite3_step(put_);
        if (rc != SQLITE_DONE) fileError("cannot write '" + key + "'");
        sqlite3_reset(put_);
        return;
    }
    if (depth_ > 0) {
        rows_[key] = value;
        return;
    }
    // A total that comes out as it was is not written again.
    if (auto it = rows_.find(key); it != rows_.end() && it->second == value) return;
    transaction([this, key, value] { setInt(key, value); });
}

void Store::deleteAll() {
    if (pass_ == Pass::File) {
        if (sqlite3_exec(db_, "DELETE FROM settings", nullptr, nullptr, nullptr) != SQLITE_OK)
            fileError("cannot delete all");
        return;
    }
    if (depth_ > 0) {
        rows_.clear();
        return;
    }
    transaction([this] { deleteAll(); });
}

void Store::lostWrite() {
    if (failedWrites_++ == 0)
        report("stored settings: progress could not be saved to " + path_ +
               " (another program held it when the game started); it lasts only for this run");
}

bool Store::transaction(const std::function<void()>& body) {
    if (depth_ > 0) {
        depth_++;
        try {
            body();
        } catch (...) {
            depth_--;
            throw;
        }
        depth_--;
        return true;
    }
    std::map<std::string, int> before = rows_;
    depth_ = 1;
    pass_ = Pass::Memory;
    try {
        body();
    } catch (...) {
        rows_ = std::move(before);
        depth_ = 0;
        pass_ = Pass::None;
        throw;
    }
    depth_ = 0;
    pass_ = Pass::None;
    if (rows_ == before) return true; // nothing changed: nothing to write
    if (savesOff_) {
        // Unlike a read-only file, a file in use was meant to be written: each write is lost.
        if (inUse_) {
            lostWrite();
            return false;
        }
        return true; // with saves off (a read-only file) nothing is lost that was not said at the start
    }
    if (db_) pending_.push_back(body);
    return true;
}

Store::Tried Store::tryWrite() {
    sqlite3_busy_timeout(db_, kBusyMs);
    auto fault = [&](int code, const std::string& message) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (isBusy(code)) return Tried::Busy;
        writeFault_ = faultText(code, message, path_);
        return Tried::Fault;
    };
    if (!wal_) {
        auto mode = [](void* wal, int n, char** v, char**) {
            if (n > 0 && v[0]) *static_cast<bool*>(wal) = std::string(v[0]) == "wal";
            return 0;
        };
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", mode, &wal_, nullptr);
    }
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fault(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
    if (!get_ && sqlite3_prepare_v2(db_, "SELECT value FROM settings WHERE key = ?1", -1, &get_, nullptr) != SQLITE_OK)
        return fault(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
    if (!put_ && sqlite3_prepare_v2(db_, kUpsert, -1, &put_, nullptr) != SQLITE_OK)
        return fault(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));

    // Each transaction in a savepoint of its own: one that cannot be written
    // (a write the file refuses) is rolled back alone and the rest land.
    std::vector<bool> dropped(pending_.size(), false);
    auto dropTheRefused = [&] {
        size_t i = 0;
        std::erase_if(pending_, [&](const auto&) { return dropped[i++]; });
    };
    for (size_t i = 0; i < pending_.size(); ++i) {
        sqlite3_exec(db_, "SAVEPOINT one", nullptr, nullptr, nullptr);
        std::string refused;
        pass_ = Pass::File;
        depth_ = 1;
        try {
            pending_[i]();
        } catch (const FileError& e) {
            sqlite3_reset(get_);
            sqlite3_reset(put_);
            if (isBusy(e.code) || isWriteFault(e.code)) {
                pass_ = Pass::None;
                depth_ = 0;
                dropTheRefused();
                return fault(e.code, e.message);
            }
            refused = e.message;
        } catch (const std::exception& e) {
            refused = e.what();
        } catch (...) {
            refused = "an unknown error";
        }
        pass_ = Pass::None;
        depth_ = 0;
        if (!refused.empty()) {
            sqlite3_exec(db_, "ROLLBACK TO one", nullptr, nullptr, nullptr);
            dropped[i] = true;
            failedWrites_++;
            report("stored settings: progress could not be saved to " + path_ + " (" + refused + ")");
        }
        sqlite3_exec(db_, "RELEASE one", nullptr, nullptr, nullptr);
    }
    dropTheRefused();

    // What the file holds now is what memory holds once the write lands: also
    // what another copy of the game wrote meanwhile.
    std::map<std::string, int> rows;
    bool reread = true;
    {
        Stmt q(db_, "SELECT key, value FROM settings");
        int rc = SQLITE_ERROR;
        while (q && (rc = sqlite3_step(q.s)) == SQLITE_ROW)
            if (const unsigned char* k = sqlite3_column_text(q.s, 0))
                rows[std::string(reinterpret_cast<const char*>(k), size_t(sqlite3_column_bytes(q.s, 0)))] =
                    clampToInt(sqlite3_column_int64(q.s, 1));
        reread = rc == SQLITE_DONE;
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fault(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
    pending_.clear();
    if (reread) rows_ = std::move(rows);
    return Tried::Landed;
}

bool Store::flush() {
    if (pending_.empty() || !db_) return true;
    if (checksLater_) return false; // writes wait for the file's checks
    if (waitFlushes_ > 0) {
        --waitFlushes_;
        return false;
    }
    const std::string faultBefore = writeFault_;
    switch (tryWrite()) {
    case Tried::Landed:
        if (saidLocked_ || !faultBefore.empty())
            report("stored settings: progress is saved to " + path_ + " again; nothing was lost");
        failedTries_ = 0;
        saidLocked_ = false;
        writeFault_.clear();
        if (onSaved_) onSaved_();
        return true;
    case Tried::Busy:
        // Tried again after 1, 2, 4 ... frames: another copy of the game commits in milliseconds.
        waitFlushes_ = std::min(1 << std::min(failedTries_, 6), kMaxBackoff);
        if (++failedTries_ == 4 && !saidLocked_) {
            saidLocked_ = true;
            report("stored settings: " + path_ +
                   " is locked by another program; progress is kept and is saved when it is free");
        }
        return false;
    case Tried::Fault:
        failedTries_++;
        waitFlushes_ = 600; // ten seconds or so: a disk does not free itself every frame
        if (writeFault_ != faultBefore)
            report("stored settings: " + path_ + " cannot be written (" + writeFault_ +
                   "); playing on with saves off: progress is kept for this run, and saved if that changes");
        return false;
    }
    return false;
}

void Store::loseWaiting(const std::string& why) {
    if (pending_.empty()) return;
    const int n = int(pending_.size());
    failedWrites_ += n;
    pending_.clear();
    report("stored settings: progress could not be saved to " + path_ + " (" + why + "); " + std::to_string(n) +
           " save(s) lost");
}

bool Store::flushAtQuit(double seconds) {
    completeOpen();
    if (pending_.empty() || !db_) return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pending_.empty()) {
        waitFlushes_ = 0;
        if (flush()) break;
        if (!writeFault_.empty()) break; // a full disk does not clear while we wait
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (pending_.empty()) return true;
    loseWaiting(writeFault_.empty() ? "another program held it until the game closed" : writeFault_);
    return false;
}

} // namespace tether
