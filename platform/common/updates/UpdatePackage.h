#pragma once

#include "platform/common/updates/Release.h"

#include <vector>

namespace kelvra {

/// One file of a bundle, which has no folders. In a package it is the line "<size> <x or -> <name>" and its content.
struct PackagedFile {
    std::string_view name;
    bool isExecutable = false;
    std::string_view content;
};

/// The bundle's files as one package. Throws `std::runtime_error`.
[[nodiscard]] std::string packBundle(const Path& bundle);

/// The files point into the package. Throws `DecodingError`, also for a name that would lead out of the bundle.
[[nodiscard]] std::vector<PackagedFile> unpack(std::string_view package);

/// Replaces the bundle in one step, if the package is the release's and holds a newer build of the same app. Otherwise
/// throws a `std::exception` with a text for the user, and the bundle stays as it was.
void installUpdate(const Release& release, std::string_view package, const Path& bundle);

} // namespace kelvra
