/*
 * Runs htop in a pseudo-terminal of its own, whose output a thread reads and drops.
 */
#include "tools/footprint/Htop.h"

#include "support/Files.h"

#include <fcntl.h>
#include <sys/ioctl.h>

#include <cstdlib>

namespace kelvra {
namespace {

FileDescriptor openTerminal() {
    constexpr winsize size{.ws_row = 24, .ws_col = 80};
    FileDescriptor terminal(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!terminal || ::unlockpt(terminal.get()) != 0 || ::ioctl(terminal.get(), TIOCSWINSZ, &size) != 0)
        throwFileError("Could not open", "a terminal");
    return terminal;
}

} // namespace

// The shell gets the terminal's name as $0 and opens it as input, output and errors. Through exec
// it then becomes htop, so pid() is htop's own.
Htop::Htop()
    : terminal_(openTerminal()),
      process_({"sh", "-c", R"(unset HTOPRC LINES COLUMNS; TERM=xterm-256color exec htop -d 20 <>"$0" >&0 2>&0)",
                ::ptsname(terminal_.get())}) {
    // With nobody reading, htop would soon stand still.
    reader_ = std::jthread([this] { std::ignore = readToEnd(terminal_.get()); });
}

} // namespace kelvra
