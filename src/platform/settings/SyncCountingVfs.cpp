/*
 * Wraps SQLite's default VFS so that syncs are counted and write-ahead logs grow in zero-filled
 * chunks. The constructor registers a VFS whose pAppData points back at the instance. SQLite then
 * opens files through vfsOpen, which puts a ShimFile header ahead of the default VFS's own file
 * object and gives SQLite this code's method table. Later file calls reach a shim function, which
 * finds the real file through that header and forwards to it. Open files and the registered VFS
 * both point into the instance, so connections must be closed before it is destroyed.
 */
#include "platform/settings/SyncCountingVfs.h"

#include <algorithm>
#include <cstddef>

namespace sr::settings {
namespace {

// One open file of the shim: our header, then the wrapped VFS's own file
// object in the same allocation (SQLite sizes it from szOsFile).
struct ShimFile {
    sqlite3_file base;         // must stay first: SQLite sees this
    sqlite3_file* real;        // the default VFS's file, right after us
    // Taken from pAppData in vfsOpen; shimSync counts through it.
    SyncCountingVfs* owner;
    bool isWal;
    sqlite3_int64 knownSizeBytes;  // a lower bound on the file's size; saves an fstat per write
};

// The header size rounded up to a multiple of 16, so the real file object behind it keeps the
// alignment of the allocation. With 8-byte pointers the struct takes 40 bytes and the real file
// starts at 48. vfsOpen and szOsFile must both use this value.
constexpr std::size_t kShimHeaderBytes = (sizeof(ShimFile) + 15) & ~std::size_t{15};
constexpr std::size_t kZeroBlockBytes = 64 * 1024;
const char kZeros[kZeroBlockBytes] = {};

ShimFile* shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return shim(f)->real; }
SyncCountingVfs* owner(sqlite3_vfs* vfs) { return static_cast<SyncCountingVfs*>(vfs->pAppData); }
sqlite3_vfs* baseOf(sqlite3_vfs* vfs) { return owner(vfs)->base(); }

// Extends a write-ahead log with zeros up to the next chunk boundary past
// `endBytes`. Best effort: on any failure the caller's own write goes ahead
// and reports whatever the disk says.
void growWal(ShimFile* s, sqlite3_int64 endBytes) {
    // Asks for the true size first, because knownSizeBytes may be too low, as it is for a log that
    // already had content when opened. If the write fits in the file after all, only the bound is
    // corrected.
    sqlite3_int64 size = 0;
    if (s->real->pMethods->xFileSize(s->real, &size) != SQLITE_OK) return;
    s->knownSizeBytes = size;
    if (endBytes <= size) return;
    const sqlite3_int64 chunk = SyncCountingVfs::kWalGrowthChunkBytes;
    // Rounds up to a whole chunk: a write ending at 300000 in a log of 262144 bytes gives a target
    // of 524288, filled by four 64 KiB pieces.
    const sqlite3_int64 target = (endBytes + chunk - 1) / chunk * chunk;
    while (size < target) {
        const int piece = static_cast<int>(std::min<sqlite3_int64>(target - size, kZeroBlockBytes));
        if (s->real->pMethods->xWrite(s->real, kZeros, piece, size) != SQLITE_OK) return;
        size += piece;
        // Updated after each piece, so a failure halfway still leaves a bound that the file really
        // reaches.
        s->knownSizeBytes = size;
    }
}

// ---- file methods: forward, except xSync (counted) and WAL growth in xWrite ----

int shimClose(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    // Without methods the real file never opened, so there is nothing to close.
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int shimRead(sqlite3_file* f, void* buf, int amt, sqlite3_int64 ofst) {
    return real(f)->pMethods->xRead(real(f), buf, amt, ofst);
}
int shimWrite(sqlite3_file* f, const void* buf, int amt, sqlite3_int64 ofst) {
    ShimFile* s = shim(f);
    const sqlite3_int64 end = ofst + amt;
    // Growth has to come before the caller's write: the zeros start at the old end of the file and
    // cover the range about to be written, so in the other order they could overwrite the new
    // frame.
    if (s->isWal && end > s->knownSizeBytes) growWal(s, end);
    const int rc = s->real->pMethods->xWrite(s->real, buf, amt, ofst);
    if (rc == SQLITE_OK) s->knownSizeBytes = std::max(s->knownSizeBytes, end);
    return rc;
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
    ShimFile* s = shim(f);
    // Lowered before the call, so the bound holds whether or not the truncation succeeds. The
    // minimum keeps a larger `size` from raising it.
    s->knownSizeBytes = std::min(s->knownSizeBytes, size);
    return s->real->pMethods->xTruncate(s->real, size);
}
int shimSync(sqlite3_file* f, int flags) {
    // Counted before forwarding, so a sync that fails is counted too.
    shim(f)->owner->countSync();
    return real(f)->pMethods->xSync(real(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int shimLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int shimUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int shimCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int shimSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int shimDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int shimShmMap(sqlite3_file* f, int region, int regionBytes, int extend, void volatile** out) {
    sqlite3_file* r = real(f);
    // SQLite sees the shim's version 3 table whatever the wrapped file supports, so a missing
    // shared-memory method can only be reported here, when it is called.
    if (r->pMethods->iVersion < 2 || !r->pMethods->xShmMap) return SQLITE_IOERR_SHMMAP;
    return r->pMethods->xShmMap(r, region, regionBytes, extend, out);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags) {
    sqlite3_file* r = real(f);
    if (r->pMethods->iVersion < 2 || !r->pMethods->xShmLock) return SQLITE_IOERR_SHMLOCK;
    return r->pMethods->xShmLock(r, offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    if (r->pMethods->iVersion >= 2 && r->pMethods->xShmBarrier) r->pMethods->xShmBarrier(r);
}
int shimShmUnmap(sqlite3_file* f, int deleteFlag) {
    sqlite3_file* r = real(f);
    if (r->pMethods->iVersion < 2 || !r->pMethods->xShmUnmap) return SQLITE_OK;
    return r->pMethods->xShmUnmap(r, deleteFlag);
}
int shimFetch(sqlite3_file* f, sqlite3_int64 ofst, int amt, void** out) {
    sqlite3_file* r = real(f);
    if (r->pMethods->iVersion < 3 || !r->pMethods->xFetch) {
        *out = nullptr;
        return SQLITE_OK;
    }
    return r->pMethods->xFetch(r, ofst, amt, out);
}
int shimUnfetch(sqlite3_file* f, sqlite3_int64 ofst, void* p) {
    sqlite3_file* r = real(f);
    // Nothing was handed out by shimFetch in this case, so there is nothing to release.
    if (r->pMethods->iVersion < 3 || !r->pMethods->xUnfetch) return SQLITE_OK;
    return r->pMethods->xUnfetch(r, ofst, p);
}

// The entries are positional and must follow the member order of sqlite3_io_methods.
const sqlite3_io_methods kShimMethods = {
    3,
    shimClose, shimRead, shimWrite, shimTruncate, shimSync, shimFileSize,
    shimLock, shimUnlock, shimCheckReservedLock, shimFileControl,
    shimSectorSize, shimDeviceCharacteristics,
    shimShmMap, shimShmLock, shimShmBarrier, shimShmUnmap,
    shimFetch, shimUnfetch,
};

// ---- VFS methods: open wraps the file; the rest forward to the default VFS ----

int vfsOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    ShimFile* s = shim(f);
    s->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kShimHeaderBytes);
    // Cleared first so that the check after xOpen never reads an uninitialised pointer if the
    // wrapped open fails without setting it.
    s->real->pMethods = nullptr;
    s->owner = owner(vfs);
    s->isWal = (flags & SQLITE_OPEN_WAL) != 0;
    // Zero is a valid lower bound for any file; the first write to a log then makes growWal look
    // up the real size.
    s->knownSizeBytes = 0;
    sqlite3_vfs* base = baseOf(vfs);
    // The wrapped VFS gets itself as first argument, not the shim, since its methods may use their
    // own pAppData. `name` goes on as the same pointer because SQLite's URI parameter functions
    // need the original one.
    const int rc = base->xOpen(base, name, s->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open,
    // so mirror whatever the wrapped VFS left behind.
    f->pMethods = s->real->pMethods ? &kShimMethods : nullptr;
    return rc;
}
int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    // A directory sync requested by syncDir happens inside the default VFS and does not raise the
    // sync count.
    return baseOf(vfs)->xDelete(baseOf(vfs), name, syncDir);
}
int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return baseOf(vfs)->xAccess(baseOf(vfs), name, flags, out);
}
int vfsFullPathname(sqlite3_vfs* vfs, const char* name, int outBytes, char* out) {
    return baseOf(vfs)->xFullPathname(baseOf(vfs), name, outBytes, out);
}
void* vfsDlOpen(sqlite3_vfs* vfs, const char* name) { return baseOf(vfs)->xDlOpen(baseOf(vfs), name); }
void vfsDlError(sqlite3_vfs* vfs, int bytes, char* out) { baseOf(vfs)->xDlError(baseOf(vfs), bytes, out); }
void (*vfsDlSym(sqlite3_vfs* vfs, void* lib, const char* sym))(void) {
    return baseOf(vfs)->xDlSym(baseOf(vfs), lib, sym);
}
void vfsDlClose(sqlite3_vfs* vfs, void* lib) { baseOf(vfs)->xDlClose(baseOf(vfs), lib); }
int vfsRandomness(sqlite3_vfs* vfs, int bytes, char* out) {
    return baseOf(vfs)->xRandomness(baseOf(vfs), bytes, out);
}
int vfsSleep(sqlite3_vfs* vfs, int microseconds) { return baseOf(vfs)->xSleep(baseOf(vfs), microseconds); }
int vfsCurrentTime(sqlite3_vfs* vfs, double* out) { return baseOf(vfs)->xCurrentTime(baseOf(vfs), out); }
int vfsGetLastError(sqlite3_vfs* vfs, int bytes, char* out) {
    return baseOf(vfs)->xGetLastError ? baseOf(vfs)->xGetLastError(baseOf(vfs), bytes, out) : 0;
}
int vfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    // Needs no null check, because the constructor installs this function only when the default
    // VFS has the method.
    return baseOf(vfs)->xCurrentTimeInt64(baseOf(vfs), out);
}

// Atomic, so instances constructed on different threads still get different names.
std::atomic<unsigned> gNextVfsNumber{0};

}  // namespace

SyncCountingVfs::SyncCountingVfs() {
    base_ = sqlite3_vfs_find(nullptr);
    // Leaves registered_ false, so valid() is false and name() gives nullptr.
    if (!base_) return;
    name_ = "sr-prefs-" + std::to_string(gNextVfsNumber.fetch_add(1));
    vfs_.iVersion = 2;  // system-call overrides (version 3) are not forwarded
    // SQLite allocates this many bytes per open file: room for the header and the wrapped VFS's
    // file object behind it.
    vfs_.szOsFile = static_cast<int>(kShimHeaderBytes) + base_->szOsFile;
    vfs_.mxPathname = base_->mxPathname;
    // SQLite keeps this pointer and the one to vfs_, so name_ must not change after registration
    // and the object must stay at its address.
    vfs_.zName = name_.c_str();
    vfs_.pAppData = this;
    vfs_.xOpen = vfsOpen;
    vfs_.xDelete = vfsDelete;
    vfs_.xAccess = vfsAccess;
    vfs_.xFullPathname = vfsFullPathname;
    vfs_.xDlOpen = vfsDlOpen;
    vfs_.xDlError = vfsDlError;
    vfs_.xDlSym = vfsDlSym;
    vfs_.xDlClose = vfsDlClose;
    vfs_.xRandomness = vfsRandomness;
    vfs_.xSleep = vfsSleep;
    vfs_.xCurrentTime = vfsCurrentTime;
    vfs_.xGetLastError = vfsGetLastError;
    // When this is null SQLite uses xCurrentTime instead.
    vfs_.xCurrentTimeInt64 = base_->iVersion >= 2 && base_->xCurrentTimeInt64 ? vfsCurrentTimeInt64 : nullptr;
    // The 0 keeps the process default unchanged; only connections that ask for this name go
    // through the shim.
    registered_ = sqlite3_vfs_register(&vfs_, 0) == SQLITE_OK;
}

SyncCountingVfs::~SyncCountingVfs() {
    if (registered_) sqlite3_vfs_unregister(&vfs_);
}

}  // namespace sr::settings
