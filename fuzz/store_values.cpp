// The store's value reading. The first byte chooses the input's meaning:
// even, the bytes are the database file itself (damaged files, other formats);
// odd, they are rows of any key bytes and any typed value, written into a
// settings table as another program might. Either way the store opens, reads
// every value, writes one and reads it back.
#include "platform/Store.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

// SQLite's own allocations dominate a unit: a short allocation context keeps the
// sanitizer's bookkeeping from costing more than the store's work.
extern "C" const char* __asan_default_options() { return "malloc_context_size=3:quarantine_size_mb=32"; }

namespace {
const fs::path& folder() {
    static fs::path dir = [] {
        // In memory where there is a tmpfs: the store syncs every commit.
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("tether-fuzz-store-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void writeRows(const std::string& path, const uint8_t* data, size_t size) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return sqlite3_close(db), void();
    sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN; CREATE TABLE settings(key, value)", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO settings VALUES(?1, ?2)", -1, &insert, nullptr);
    size_t i = 0;
    while (i + 2 <= size) {
        size_t keyLen = std::min<size_t>(data[i] % 16, size - i - 2);
        const char* key = reinterpret_cast<const char*>(data + i + 1);
        uint8_t kind = data[i + 1 + keyLen];
        i += 2 + keyLen;
        sqlite3_bind_text(insert, 1, key, int(keyLen), SQLITE_TRANSIENT);
        int64_t n = 0;
        double d = 0;
        size_t take = std::min<size_t>(8, size - i);
        std::memcpy(&n, data + i, take);
        std::memcpy(&d, data + i, take);
        switch (kind % 5) {
        case 0: sqlite3_bind_int64(insert, 2, n); break;
        case 1: sqlite3_bind_double(insert, 2, d); break;
        case 2:
            sqlite3_bind_text(insert, 2, reinterpret_cast<const char*>(data + i), int(take), SQLITE_TRANSIENT);
            break;
        case 3: sqlite3_bind_blob(insert, 2, data + i, int(take), SQLITE_TRANSIENT); break;
        default: sqlite3_bind_null(insert, 2); break;
        }
        i += take;
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder(), ec)) fs::remove_all(e.path(), ec);
    const std::string path = (folder() / "settings.db").string();
    if (data[0] % 2 == 0)
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    else writeRows(path, data + 1, size - 1);
    {
        tether::Store store(path, [](const std::string&) {});
        for (auto& [k, v] : store.all())
            if (store.getInt(k) != v && !store.savesOff()) std::abort(); // one value per key, read alike
        store.transaction([&] { store.setInt("timeTotal", store.getInt("timeTotal") / 2 + 2); });
        int back = store.getInt("timeTotal");
        (void)back;
    }
    return 0;
}
