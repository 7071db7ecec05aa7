// Stored settings: integers by text key in an SQLite database. A write is on
// disk when the call returns. A database that cannot be opened or read is moved
// aside (never deleted) and the game goes on with an empty store.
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
    const std::string& path() const { return path_; }
    /// Where a damaged database was moved, if one was.
    const std::string& movedAsideTo() const { return movedAside_; }

    /// $XDG_DATA_HOME/tether/settings.db, or ~/.local/share/tether/settings.db.
    static std::string defaultPath();

private:
    bool open();
    /// False when the file could not (or must not) be moved: no fresh database then.
    bool moveAside(const std::string& why);
    void report(const std::string& line) const;
    std::string path_;
    Logger log_;
    sqlite3* db_ = nullptr;
    std::string movedAside_;
    std::map<std::string, int> fallback_;  // used only if even a fresh database fails
};

} // namespace tether
