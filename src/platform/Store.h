// Stored settings: integers by text key in an SQLite database. A write is on
// disk when the call returns; several writes that belong together go in one
// transaction and land together or not at all. Only a file that fails its
// integrity check is moved aside (never deleted); a healthy file that cannot be
// written (read-only file or folder, a settings table of the wrong shape) is
// read as it is and the game plays on with saves off. Every such state is said
// once in the log.
#pragma once

#include <functional>
#include <map>
#include <string>

struct sqlite3;

namespace tether {

class Store {
public:
    using Logger = std::function<void(const std::string&)>;
    /// Opens or creates the database at `path` (":memory:" for a throwaway one).
    explicit Store(std::string path, Logger log = {});
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    /// The value under `key`, or 0 when absent.
    int getInt(const std::string& key) const;
    void setInt(const std::string& key, int value);
    bool hasKey(const std::string& key) const;
    void deleteAll();
    std::map<std::string, int> all() const;

    /// Runs `body` as one transaction: its reads see one state that no other
    /// program changes before its writes land, and the writes land together or
    /// not at all. A busy or failed attempt is rolled back and `body` runs
    /// again (so it must compute everything from its own reads); after the last
    /// try the failure is logged and counted. Nested calls join the outer one.
    /// False when the writes could not be saved.
    bool transaction(const std::function<void()>& body);

    /// Writes (or transactions) that could not be saved after every retry.
    int failedWrites() const { return failedWrites_; }
    /// True once progress could not be saved: the front end can say so.
    bool saveFailed() const { return failedWrites_ > 0; }
    /// Saves are off (read-only file or folder, file in use, wrong shape):
    /// writes last only for this run. Said once, when the store opened. With
    /// the file in use, each write also counts as failed: it was meant to be kept.
    bool savesOff() const { return savesOff_; }

    const std::string& path() const { return path_; }
    /// Where a damaged database was moved, if one was.
    const std::string& movedAsideTo() const { return movedAside_; }

    /// $XDG_DATA_HOME/tether/settings.db when XDG_DATA_HOME is an absolute path,
    /// else $HOME/.local/share/tether/settings.db (HOME from the password
    /// database when unset). `note`, when given, says why a fallback was taken.
    static std::string defaultPath(std::string* note = nullptr);

    /// Tries of one write or transaction before it counts as failed.
    static constexpr int kWriteTries = 8;

private:
    enum class Opened { Ok, ReadOnly, Damaged, NotUsable, Busy };
    Opened open(std::string& why);
    /// False when the file could not (or must not) be moved: no fresh database then.
    bool moveAside(const std::string& why);
    bool writeRow(const std::string& key, int value);
    void report(const std::string& line) const;
    void sessionOnly(const std::string& line);
    void lostWrite();
    std::string path_;
    Logger log_;
    sqlite3* db_ = nullptr;
    bool readOnly_ = false; // db_ is open for reading only
    bool savesOff_ = false;
    bool inUse_ = false;      // saves off because another program held the file: writes are lost
    bool hideStored_ = false; // deleteAll with saves off: the file's rows are hidden
    int depth_ = 0;           // transactions open (nested calls join the outer one)
    bool writeFailed_ = false;
    std::string lastError_;
    int failedWrites_ = 0;
    std::string movedAside_;
    std::map<std::string, int> overlay_; // writes with saves off
};

} // namespace tether
