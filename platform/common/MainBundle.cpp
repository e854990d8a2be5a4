/*
 * Takes a folder as a bundle by reading its Info.plist; the running program's folder comes from
 * the kernel's link.
 */
#include "platform/common/MainBundle.h"

#include "platform/common/PropertyList.h"

namespace kelvra {

Bundle loadBundle(const Path& folder) {
    return {.path = folder, .info = readPropertyList(folder / "Info.plist").value_or(PropertyDictionary())};
}

Bundle mainBundle() {
    return loadBundle(std::filesystem::read_symlink("/proc/self/exe").parent_path());
}

} // namespace kelvra
