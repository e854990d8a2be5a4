#pragma once

#include "support/FileDescriptor.h"

#include <csignal>
#include <optional>
#include <string>
#include <vector>

namespace kelvra {

/// A program that this process started, without a shell. One that still runs when this is destroyed is killed.
class ChildProcess final {
public:
    enum class Output { inherited, captured };

    struct Exit {
        /// The exit status, or 128 plus the signal that ended it.
        int status = 0;
        std::string output;
        std::string errorOutput;
    };

    /// The first argument is the program, looked up in PATH unless it holds a slash. It has no input unless a file is
    /// given. Throws `std::system_error`.
    explicit ChildProcess(const std::vector<std::string>& arguments, Output output = Output::inherited,
                          const FileDescriptor& input = {});
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    /// Runs the program to its end and captures what it writes.
    [[nodiscard]] static Exit run(const std::vector<std::string>& arguments);

    [[nodiscard]] pid_t pid() const { return pid_; }
    [[nodiscard]] bool isRunning();
    void sendSignal(int signal);
    /// Blocks until it has ended, draining captured output meanwhile so that a full pipe cannot stall it.
    Exit wait();

private:
    void reap(int options);

    pid_t pid_ = 0;
    std::optional<int> status_;
    FileDescriptor output_;
    FileDescriptor errorOutput_;
};

} // namespace kelvra
