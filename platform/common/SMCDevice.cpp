#include "platform/common/SMCDevice.h"

#include "support/Numbers.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace kelvra {

namespace {

using Type = SMCKeyTable::Type;

constexpr std::uint32_t recordSelector = 2;

namespace offset {
constexpr std::size_t key = 0;
constexpr std::size_t size = 28;
constexpr std::size_t type = 32;
constexpr std::size_t result = 40;
constexpr std::size_t command = 42;
constexpr std::size_t index = 44;
constexpr std::size_t value = 48;
} // namespace offset

enum class Command : std::uint8_t { read = 5, write = 6, keyAtIndex = 8, describe = 9 };

enum class Result : std::uint8_t {
    success = 0,
    badCommand = 0x82,
    noSuchKey = 0x84,
    notReadable = 0x85,
    notWritable = 0x86,
    wrongSize = 0x87,
    noSuchIndex = 0xB8
};

struct Format {
    std::string_view name;
    std::uint32_t size;
    /// For the big-endian integer types: the steps that make 1, and the steps that fit.
    double scale = 1;
    ClosedRange<std::int64_t> steps{};
};

constexpr Format formatOf(Type type) {
    switch (type) {
    case Type::ui8: return {"ui8 ", 1, 1, {0, 0xFF}};
    case Type::ui16: return {"ui16", 2, 1, {0, 0xFFFF}};
    case Type::ui32: return {"ui32", 4, 1, {0, 0xFFFF'FFFF}};
    case Type::sp78: return {"sp78", 2, 256, {-0x8000, 0x7FFF}};
    case Type::fpe2: return {"fpe2", 2, 4, {0, 0xFFFF}};
    case Type::flt: break;
    }
    return {"flt ", 4};
}

template <class T>
T field(const SMCRecordBytes& record, std::size_t offset) {
    T value;
    std::memcpy(&value, &record[offset], sizeof value);
    return value;
}

template <class T>
void setField(SMCRecordBytes& record, std::size_t offset, T value) {
    std::memcpy(&record[offset], &value, sizeof value);
}

// Names and floats are copied as they lie in memory.
static_assert(std::endian::native == std::endian::little);
using Name = std::array<char, 4>;

Name nameField(const SMCRecordBytes& record, std::size_t offset) {
    const auto reversed = field<Name>(record, offset);
    return {reversed[3], reversed[2], reversed[1], reversed[0]};
}

void setNameField(SMCRecordBytes& record, std::size_t offset, std::string_view name) {
    setField(record, offset, Name{name[3], name[2], name[1], name[0]});
}

void setValue(SMCRecordBytes& record, Type type, double value) {
    if (type == Type::flt)
        return setField(record, offset::value, static_cast<float>(value));
    const Format format = formatOf(type);
    std::int64_t steps = clamped(roundedToInteger(value * format.scale), format.steps);
    for (std::size_t place = format.size; place-- > 0; steps >>= 8)
        record[offset::value + place] = static_cast<std::uint8_t>(steps);
}

double valueOf(const SMCRecordBytes& record, Type type) {
    if (type == Type::flt)
        return field<float>(record, offset::value);
    const Format format = formatOf(type);
    std::int64_t steps = 0;
    for (std::size_t place = 0; place < format.size; ++place)
        steps = steps << 8 | record[offset::value + place];
    if (steps > format.steps.upper)
        steps += 2 * format.steps.lower;
    return static_cast<double>(steps) / format.scale;
}

/// One request and its reply. The count is the key at index 0, before those of the table.
class Exchange final {
public:
    Exchange(SMCKeyTable& table, const SMCRecordBytes& request, SMCRecordBytes& reply)
        : table_(table), keys_(table.keys()), request_(request), reply_(reply) {}

    Result answer(Command command) {
        if (command == Command::keyAtIndex)
            return nameKey(field<std::uint32_t>(request_, offset::index));
        if (!findKey())
            return Result::noSuchKey;
        if (command == Command::describe)
            return describe();
        if (command != Command::read && command != Command::write)
            return Result::badCommand;
        if (field<std::uint32_t>(request_, offset::size) != formatOf(type()).size)
            return Result::wrongSize;
        return command == Command::read ? read() : write();
    }

private:
    static constexpr std::string_view countKey = "#KEY";

    bool findKey() {
        const Name wanted = nameField(request_, offset::key);
        const std::string_view name(wanted.data(), wanted.size());
        if (name == countKey)
            return true;
        const auto found = std::ranges::find(keys_, name, &SMCKeyTable::Key::name);
        index_ = found - keys_.begin();
        return found != keys_.end();
    }

    [[nodiscard]] Type type() const { return index_ ? keys_[*index_].type : Type::ui32; }

    Result nameKey(std::uint32_t index) {
        if (index > keys_.size())
            return Result::noSuchIndex;
        setNameField(reply_, offset::key, index == 0 ? countKey : keys_[index - 1].name);
        return Result::success;
    }

    Result describe() {
        const Format format = formatOf(type());
        setField(reply_, offset::size, format.size);
        setNameField(reply_, offset::type, format.name);
        return Result::success;
    }

    double countKeys() {
        table_.refresh();
        keys_ = table_.keys();
        return static_cast<double>(keys_.size() + 1);
    }

    Result read() {
        const auto value = index_ ? table_.read(*index_) : countKeys();
        if (!value)
            return Result::notReadable;
        setValue(reply_, type(), *value);
        return Result::success;
    }

    Result write() {
        const double value = valueOf(request_, type());
        return index_ && std::isfinite(value) && table_.write(*index_, value) ? Result::success : Result::notWritable;
    }

    SMCKeyTable& table_;
    std::span<const SMCKeyTable::Key> keys_;
    const SMCRecordBytes& request_;
    SMCRecordBytes& reply_;
    /// Empty for the count.
    std::optional<std::size_t> index_;
};

} // namespace

DriverReturn SMCDevice::call(std::uint32_t selector, const SMCRecordBytes& input, SMCRecordBytes& output) {
    if (selector != recordSelector)
        return driverBadArgument;
    const auto command = field<Command>(input, offset::command);
    if (command == Command::write && access_ == Access::unprivileged)
        return driverNotPrivileged;
    output = {};
    setField(output, offset::result, Exchange(*table_, input, output).answer(command));
    return driverSuccess;
}

} // namespace kelvra
