#pragma once

#include "platform/SMCService.h"
#include "smc/SMCKeyAccess.h"
#include "smc/SMCValue.h"

#include <mutex>
#include <unordered_map>

namespace kelvra {

struct SMCCallRecord;

/// An open line to the System Management Controller. Any user may read, only root may write, and any thread may call.
/// Whatever has no way to return a failure throws `SMCError`, after which the connection is still usable.
class SMCConnection final : public SMCKeyAccess {
public:
    explicit SMCConnection(SMCService& service);

    /// Asks the controller once for each key.
    [[nodiscard]] SMCKeyInfo info(SMCKey key);
    [[nodiscard]] bool contains(SMCKey key) override;
    [[nodiscard]] SMCValue read(SMCKey key);
    [[nodiscard]] std::optional<double> number(SMCKey key) override;
    void write(SMCKey key, std::span<const std::uint8_t> bytes);
    void write(SMCKey key, double value) override;

    /// 0 when the controller's answer is no count.
    [[nodiscard]] std::uint32_t keyCount();
    [[nodiscard]] SMCKey keyAt(std::uint32_t index);
    /// In index order, without those that the controller fails to name.
    [[nodiscard]] std::vector<SMCKey> allKeys();

private:
    struct Reply;

    // These need the mutex held. They do not throw: some Macs lack keys that every sample asks for.
    [[nodiscard]] Reply callSMC(const SMCCallRecord& request);
    [[nodiscard]] Reply loadInfo(SMCKey key);
    [[nodiscard]] Reply readUnlocked(SMCKey key);

    std::mutex mutex_;
    std::unique_ptr<SMCUserClient> client_;
    std::unordered_map<std::uint32_t, SMCKeyInfo> infoCache_;
};

} // namespace kelvra
