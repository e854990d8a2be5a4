#include "platform/common/UserFolders.h"

#include <fmt/core.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace kelvra {

namespace {

/// Relative paths in these variables are to be ignored.
std::optional<Path> folderInVariable(const char* variable) {
    const char* const value = std::getenv(variable);
    return value && value[0] == '/' ? std::optional<Path>(value) : std::nullopt;
}

Path privateFolder(Path folder) {
    struct stat status {};
    if ((::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) || ::lstat(folder.c_str(), &status) != 0)
        throwFileError("Could not create", folder);
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid() || (status.st_mode & 0022) != 0) {
        errno = EACCES;
        throwFileError("Somebody else can change", folder);
    }
    return folder;
}

} // namespace

std::string loginName() {
    const passwd* const user = ::getpwuid(::getuid());
    return user ? user->pw_name : "";
}

Path homeFolder() {
    if (const auto home = folderInVariable("HOME"))
        return *home;
    const passwd* const user = ::getpwuid(::getuid());
    return user ? user->pw_dir : "/";
}

Path userDataFolder() {
    return folderInVariable("XDG_DATA_HOME").value_or(homeFolder() / ".local/share");
}

Path userConfigFolder() {
    return folderInVariable("XDG_CONFIG_HOME").value_or(homeFolder() / ".config");
}

Path userRuntimeFolder(const std::string& name) {
    if (const auto runtime = folderInVariable("XDG_RUNTIME_DIR"); runtime && ::access(runtime->c_str(), W_OK) == 0)
        return privateFolder(*runtime / name);
    return privateFolder(privateFolder(fmt::format("/tmp/kelvra-runtime-{}", ::getuid())) / name);
}

} // namespace kelvra
