#pragma once

#include "support/FileDescriptor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>

namespace kelvra {

/// An unnamed pipe, for a child's input that the test writes to byte by byte.
struct Pipe {
    Pipe() {
        std::array<int, 2> ends{};
        EXPECT_EQ(::pipe2(ends.data(), O_CLOEXEC), 0);
        output = FileDescriptor(ends[0]);
        input = FileDescriptor(ends[1]);
    }

    void send(char byte) const { EXPECT_EQ(::write(input.get(), &byte, 1), 1); }

    FileDescriptor output;
    FileDescriptor input;
};

} // namespace kelvra
