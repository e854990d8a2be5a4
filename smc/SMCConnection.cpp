/*
 * Reads and writes SMC keys through one driver client. Each access by key first looks up the key's
 * info, because the request needs its size and the codec its type; a successful lookup is cached.
 * The private helpers report failure in a Reply, which the public methods turn into an exception
 * or an empty answer. The mutex is not recursive, so a public method must not call another that
 * locks while it holds the lock itself.
 */
#include "smc/SMCConnection.h"

#include "smc/SMCCallRecord.h"
#include "smc/SMCError.h"
#include "support/Numbers.h"

#include <bit>
#include <cmath>
#include <limits>

namespace kelvra {

namespace {

// Each call uses this one selector; the command inside the record tells the operations apart.
constexpr std::uint32_t recordSelector = 2;

std::unique_ptr<SMCUserClient> openClient(SMCService& service) {
    auto [client, status] = service.open();
    // No client despite a good status means that there was no service to open.
    if (!client)
        throw status == driverSuccess ? SMCError::serviceNotFound() : SMCError::openFailed(status);
    return std::move(client);
}

} // namespace

// A call can fail in two places: in the driver, seen in the status, or in the controller, seen in
// the record's result. The result is judged only when the status is good.
struct SMCConnection::Reply {
    DriverReturn status = driverSuccess;
    SMCCallRecord record;
    /// Into the cache, whose entries neither move nor change. Set once the key is known.
    const SMCKeyInfo* info = nullptr;

    [[nodiscard]] bool succeeded() const { return status == driverSuccess && record.result == SMCCallRecord::success; }

    // Needs info to be set, so call it only after success. The length is capped at the record's 32
    // bytes, even if the key claims more.
    [[nodiscard]] std::span<const std::uint8_t> value() const {
        return std::span(record.bytes).first(std::min<std::size_t>(info->size, record.bytes.size()));
    }

    // The key serves only to name the error, and is empty for a lookup by index, where none is
    // known yet.
    void throwIfFailed(std::optional<SMCKey> key) const {
        if (succeeded())
            return;
        if (status != driverSuccess)
            throw status == driverNotPrivileged ? SMCError::notPrivileged() : SMCError::callFailed(status);
        const std::string name = key ? key->name() : "?";
        throw record.result == SMCCallRecord::keyNotFound ? SMCError::keyNotFound(name)
                                                          : SMCError::firmware(record.result, name);
    }
};

SMCConnection::SMCConnection(SMCService& service) : client_(openClient(service)) {}

SMCKeyInfo SMCConnection::info(SMCKey key) {
    const std::scoped_lock lock(mutex_);
    const Reply reply = loadInfo(key);
    reply.throwIfFailed(key);
    return *reply.info;
}

// False for any failed lookup, not just for a key that the controller reports as not found.
bool SMCConnection::contains(SMCKey key) {
    const std::scoped_lock lock(mutex_);
    return loadInfo(key).succeeded();
}

SMCValue SMCConnection::read(SMCKey key) {
    const std::scoped_lock lock(mutex_);
    const Reply reply = readUnlocked(key);
    reply.throwIfFailed(key);
    const auto bytes = reply.value();
    return {.key = key, .info = *reply.info, .bytes = {bytes.begin(), bytes.end()}};
}

// Empty alike for a missing key, a failed read and bytes that cannot be decoded. Use contains() to
// tell a missing key from the others.
std::optional<double> SMCConnection::number(SMCKey key) {
    const std::scoped_lock lock(mutex_);
    const Reply reply = readUnlocked(key);
    return reply.succeeded() ? SMCCodec::decode(reply.value(), reply.info->dataType) : std::nullopt;
}

void SMCConnection::write(SMCKey key, std::span<const std::uint8_t> bytes) {
    // info() takes and releases the mutex itself, so the lock below must come after this line.
    SMCCallRecord request{.key = key.code, .keyInfoSize = info(key).size, .command = SMCCommand::writeKey};
    if (bytes.size() != request.keyInfoSize || bytes.size() > request.bytes.size())
        throw SMCError::invalidSize(key.name(), request.keyInfoSize, bytes.size());
    std::ranges::copy(bytes, request.bytes.begin());
    const std::scoped_lock lock(mutex_);
    callSMC(request).throwIfFailed(key);
}

void SMCConnection::write(SMCKey key, double value) {
    const SMCKeyInfo keyInfo = info(key);
    const auto bytes = SMCCodec::encode(value, keyInfo.dataType, keyInfo.size);
    if (!bytes)
        throw SMCError::unsupportedType(key.name(), keyInfo.dataType);
    write(key, *bytes);
}

std::uint32_t SMCConnection::keyCount() {
    constexpr ClosedRange<double> counts{0, std::numeric_limits<std::uint32_t>::max()};
    // A value that cannot be decoded, or whose count does not fit 32 bits, gives 0, but a key that
    // cannot be read at all throws.
    const double count = std::trunc(read("#KEY").doubleValue().value_or(0));
    return counts.contains(count) ? static_cast<std::uint32_t>(roundedToInteger(count)) : 0;
}

SMCKey SMCConnection::keyAt(std::uint32_t index) {
    const std::scoped_lock lock(mutex_);
    const Reply reply = callSMC({.command = SMCCommand::keyAtIndex, .index = index});
    reply.throwIfFailed(std::nullopt);
    return SMCKey(reply.record.key);
}

std::vector<SMCKey> SMCConnection::allKeys() {
    std::vector<SMCKey> keys;
    // The lock is taken anew for each key, so other threads get their turn during a long listing.
    for (std::uint32_t index = 0, count = keyCount(); index < count; ++index) {
        try {
            keys.push_back(keyAt(index));
        } catch (const SMCError&) {
            // One key without a name must not cost the others.
        }
    }
    return keys;
}

SMCConnection::Reply SMCConnection::callSMC(const SMCCallRecord& request) {
    SMCRecordBytes output{};
    const DriverReturn status = client_->call(recordSelector, std::bit_cast<SMCRecordBytes>(request), output);
    return {.status = status, .record = std::bit_cast<SMCCallRecord>(output)};
}

SMCConnection::Reply SMCConnection::loadInfo(SMCKey key) {
    // A cached entry needs no call: the defaults of the reply already read as success.
    if (const auto cached = infoCache_.find(key.code); cached != infoCache_.end())
        return {.info = &cached->second};
    Reply reply = callSMC({.key = key.code, .command = SMCCommand::keyInfo});
    // Only successes are stored, so a key that failed is asked for again next time.
    if (reply.succeeded())
        reply.info = &(infoCache_[key.code] = {.size = reply.record.keyInfoSize,
                                               .dataType = SMCFourCC::decode(reply.record.keyInfoType),
                                               .attributes = reply.record.keyInfoAttributes});
    return reply;
}

SMCConnection::Reply SMCConnection::readUnlocked(SMCKey key) {
    const Reply lookup = loadInfo(key);
    if (!lookup.succeeded())
        return lookup;
    Reply reply = callSMC({.key = key.code, .keyInfoSize = lookup.info->size, .command = SMCCommand::readKey});
    // The reply to a read comes without info, which value() and the decoding need.
    reply.info = lookup.info;
    return reply;
}

} // namespace kelvra
