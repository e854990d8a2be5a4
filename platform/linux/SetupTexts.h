#pragma once

/// The files of `packaging/` that reach root, compiled in.
namespace kelvra::SetupTexts {

extern const char* const helperSetup;
extern const char* const socketUnit;
extern const char* const serviceUnit;
extern const char* const returnFans;

} // namespace kelvra::SetupTexts
