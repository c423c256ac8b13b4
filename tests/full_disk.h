#pragma once
// A disk that fills up when a test says so. Installed as SQLite's default file layer, it passes everything
// to the real one, except that once the disk is full every write that needs new room fails as on a full disk,
// for every database of the process, until the test frees it again. As on a real disk, a write over what a
// file already holds still succeeds.

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace tarvik::testing {

class FullDisk {
  public:
    // The one disk of the process; installed on first use.
    static FullDisk& Get() {
        static FullDisk disk;
        return disk;
    }
    // From now on `allowance` more writes that need new room succeed, then none.
    void Fill(long allowance = 0) {
        full_ = true;
        allowance_ = allowance;
    }
    void Free() { full_ = false; }
    // Frees the disk when the test ends, however it ends.
    struct FreedAtEnd {
        FreedAtEnd() = default;
        FreedAtEnd(const FreedAtEnd&) = delete;
        FreedAtEnd& operator=(const FreedAtEnd&) = delete;
        ~FreedAtEnd() { Get().Free(); }
    };
    bool Full() const { return full_ && allowance_ <= 0; }
    // Writes that reached the real files.
    long Writes() const { return writes_; }
    // Of them, those that needed new room.
    long Growths() const { return growths_; }

  private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    FullDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        if (!real_) throw std::runtime_error("no file layer to stand on");
        vfs_ = *real_;
        vfs_.zName = "tarvik-full-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = Open;
        std::memset(&methods_, 0, sizeof(methods_));
        methods_.iVersion = 1;  // no shared memory: the databases keep a rollback journal
        methods_.xClose = [](sqlite3_file* f) {
            int rc = Real(f)->pMethods->xClose(Real(f));
            f->pMethods = nullptr;
            return rc;
        };
        methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
            return Real(f)->pMethods->xRead(Real(f), b, n, at);
        };
        methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
            FullDisk& disk = Get();
            sqlite3_int64 size = 0;
            const int known = Real(f)->pMethods->xFileSize(Real(f), &size);
            if (known != SQLITE_OK) return known;
            if (disk.full_ && at + n > size && disk.allowance_-- <= 0) return SQLITE_FULL;
            ++disk.writes_;
            if (at + n > size) ++disk.growths_;
            return Real(f)->pMethods->xWrite(Real(f), b, n, at);
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return Real(f)->pMethods->xTruncate(Real(f), size);
        };
        methods_.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return Real(f)->pMethods->xFileSize(Real(f), size);
        };
        methods_.xLock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); };
        methods_.xUnlock = [](sqlite3_file* f, int level) {
            return Real(f)->pMethods->xUnlock(Real(f), level);
        };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        };
        methods_.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK)
            throw std::runtime_error("the full disk is not set up");
    }

    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        auto& disk = *static_cast<FullDisk*>(vfs->pAppData);
        auto* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        const int rc = disk.real_->xOpen(disk.real_, name, file->real, flags, outFlags);
        file->base.pMethods = rc == SQLITE_OK && file->real->pMethods ? &disk.methods_ : nullptr;
        return rc;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    bool full_ = false;
    long allowance_ = 0;
    long writes_ = 0;
    long growths_ = 0;
};

}  // namespace tarvik::testing
