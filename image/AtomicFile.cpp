#include "image/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::function<bool(FILE*)>& write) {
    std::string temporary = path + ".tmp-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    // mkstemp creates owner-only files; what we write should get the usual permissions.
    bool ok = fchmod(fd, 0666 & ~currentUmask()) == 0;
    ok = ok && write(file);
    ok = ok && fflush(file) == 0 && fsync(fd) == 0;
    ok = (fclose(file) == 0) && ok;
    ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temporary.c_str());
    return ok;
}
