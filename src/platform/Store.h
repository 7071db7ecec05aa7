// Stored settings: integers by text key in an SQLite database, kept in memory.
//
// Every row is read when the store opens; reads come from memory and never wait
// for the file. A write (or a transaction of several) applies to memory at once
// and is written to the file at the next safe point, when the runtime calls
// flush() (the end of every frame, a scene load, focus loss) or at quit. A flush
// never waits for another program: a file locked by one is tried again on later
// frames, and only the quit waits, for a bounded time.
//
// A transaction lands whole or not at all. Its body runs once at once against
// memory, and once more against the file inside one SQLite transaction when it
// is written, reading the file's own values there: a best score written by
// another copy of the game in between is compared with, and a total is added to
// what the file holds. After a write lands, memory holds the file's rows.
//
// Only a file that fails its integrity check (or whose header is not one SQLite
// writes) is damaged and moved aside, never deleted. A healthy file that cannot
// be written (read-only file or folder, a full disk, a settings table of the
// wrong shape) is read as it is and the game plays on with saves off. Every such
// state is said once in the log, and notice() gives a short line for the screen.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace tether {

class Store {
public:
    using Logger = std::function<void(const std::string&)>;
    /// When the open checks the file: at once, or in completeOpen().
    enum class Checks { AtOpen, Later };
    /// Opens or creates the database at `path` (":memory:" for a throwaway one,
    /// which has no file at all) and reads every row.
    explicit Store(std::string path, Logger log = {}, Checks checks = Checks::AtOpen);
    /// Writes what is still waiting, as flushAtQuit() does.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    /// The value under `key`, or 0 when absent.
    int getInt(const std::string& key) const;
    /// Writes `value` (nothing when the key already holds it).
    void setInt(const std::string& key, int value);
    bool hasKey(const std::string& key) const;
    void deleteAll();
    std::map<std::string, int> all() const;

    /// Runs `body` as one transaction: the writes land together or not at all,
    /// and a body that throws leaves nothing of itself. `body` is kept and runs
    /// again, frames later perhaps, when the transaction is written to the file:
    /// there its reads see the file, which no other program changes before its
    /// writes land. So it must compute everything from its own reads and from
    /// what it captured BY VALUE (a reference to a local or a scene object would
    /// be gone by then). Nested calls join the outer one.
    /// False when the writes cannot be kept (the file was held by another program
    /// when the game started); what reaches the file is known after flush().
    bool transaction(const std::function<void()>& body);

    /// With Checks::Later the open only reads the rows, so that the settings hold
    /// from the first frame; the integrity check and the trial of whether the
    /// file can be written wait for this call, which a front end makes once its
    /// first frame is up (a slow phone's browser spends a sixth of a second on
    /// them). Until then writes wait in memory, as for a locked file; a quit
    /// makes the call itself. A file found damaged now is moved aside as at an
    /// open, and keeps in the new file the rows read from it and written since.
    void completeOpen();
    /// True until completeOpen() has checked a file opened with Checks::Later.
    bool checksWaiting() const { return checksLater_; }

    /// A safe point: writes what waits, unless an earlier try found the file
    /// locked and its back-off has not passed. Waits at most kBusyMs for a lock.
    /// True when nothing waits any more.
    bool flush();
    /// At quit: waits up to `seconds` for another program's lock; writes that
    /// still wait then are lost, counted and said.
    bool flushAtQuit(double seconds = 2.0);
    /// Transactions applied to memory that are not yet in the file.
    int pendingWrites() const { return int(pending_.size()); }
    /// Called after each write that reached the file (the browser copies the
    /// folder to its own storage then).
    void onSaved(std::function<void()> f) { onSaved_ = std::move(f); }

    /// Writes (or transactions) that could not be saved.
    int failedWrites() const { return failedWrites_; }
    /// True once progress could not be saved: the front end can say so.
    bool saveFailed() const { return failedWrites_ > 0; }
    /// Saves are off (read-only file or folder, a full disk, file in use, wrong
    /// shape): writes last only for this run, or until the fault goes. Said once.
    bool savesOff() const { return savesOff_ || !writeFault_.empty(); }
    /// A short line for the screen while progress is not being kept, else "".
    std::string notice() const;

    const std::string& path() const { return path_; }
    /// Where a damaged database was moved, if one was.
    const std::string& movedAsideTo() const { return movedAside_; }

    /// $XDG_DATA_HOME/tether/settings.db when XDG_DATA_HOME is an absolute path,
    /// else $HOME/.local/share/tether/settings.db (HOME from the password
    /// database when unset). `note`, when given, says why a fallback was taken.
    static std::string defaultPath(std::string* note = nullptr);

    /// How long one try to write waits for another program's lock, in ms.
    static constexpr int kBusyMs = 5;
    /// The longest back-off between two tries, in flushes (frames).
    static constexpr int kMaxBackoff = 64;

private:
    enum class Opened { Ok, ReadOnly, Damaged, NotUsable, Unreadable };
    enum class Pass { None, Memory, File };
    struct FileError; // thrown by a read or write of the file during a flush
    Opened open(std::string& why);
    void settle(Opened result, std::string why, bool played);
    Opened readRows(std::string& why);
    Opened checkIntegrity(std::string& why);
    Opened checkWrites(std::string writeError);
    Opened inUse(std::string& why);
    bool openConnection(const std::string& uri, int flags, std::string& why);
    void closeConnection();
    /// False when the file could not (or must not) be moved: no fresh database then.
    bool moveAside(const std::string& why);
    enum class Tried { Landed, Busy, Fault };
    Tried tryWrite();
    void report(const std::string& line) const;
    void sessionOnly(const std::string& line, const std::string& notice);
    void lostWrite();
    void loseWaiting(const std::string& why);
    [[noreturn]] void fileError(const std::string& what) const;

    std::string path_;
    Logger log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr; // prepared while the file is writable
    sqlite3_stmt* put_ = nullptr;
    bool readOnly_ = false; // db_ is open for reading only
    bool savesOff_ = false;
    bool inUse_ = false;          // saves off because another program held the file: writes are lost
    bool wal_ = false;            // the file is in WAL mode (readers never wait for a writer)
    bool checksLater_ = false;    // the rows are read; the file's checks wait for completeOpen()
    std::string laterWriteError_; // why reading needed a read-only way, for those checks
    Pass pass_ = Pass::None;
    int depth_ = 0; // transactions open (nested calls join the outer one)
    std::map<std::string, int> rows_;
    std::deque<std::function<void()>> pending_;
    int failedTries_ = 0; // tries in a row that found the file locked or faulty
    int waitFlushes_ = 0; // flushes left before the next try
    bool saidLocked_ = false;
    std::string writeFault_; // why the last try could not write (a full disk ...), "" when none
    std::string notice_;     // saves off for the whole run
    int failedWrites_ = 0;
    std::string movedAside_;
    std::function<void()> onSaved_;
};

} // namespace tether
