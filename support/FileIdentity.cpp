#include "support/FileIdentity.h"

#include <sys/stat.h>

namespace kelvra {

namespace {

FileIdentity identityOf(const struct stat& status) {
    return {status.st_dev,          status.st_ino,         status.st_ctim.tv_sec,
            status.st_ctim.tv_nsec, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

} // namespace

std::optional<FileIdentity> FileIdentity::of(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

std::optional<FileIdentity> FileIdentity::of(const Path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

} // namespace kelvra
