#pragma once

#include <unistd.h>

#include <utility>

namespace kelvra {

/// Owns a file descriptor and closes it. A negative one stands for none.
class FileDescriptor final {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        const FileDescriptor previous(std::exchange(descriptor_, std::exchange(other.descriptor_, -1)));
        return *this;
    }

    ~FileDescriptor() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }

    [[nodiscard]] int get() const { return descriptor_; }
    explicit operator bool() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};

} // namespace kelvra
