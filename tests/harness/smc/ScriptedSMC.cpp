/*
 * Plays the SMC driver on a map of keys. Each call is put into words, and that text is logged and
 * then looked up among the driver failures and the refusals before the keys answer it. Tests
 * therefore script a call with the same string that they later find in the log.
 */
#include "tests/harness/smc/ScriptedSMC.h"

#include "smc/SMCCodec.h"
#include "smc/SMCFourCC.h"

#include <fmt/core.h>

#include <cstring>
#include <utility>

namespace kelvra {

namespace {

/// Knows the record by its offsets alone, so that it checks the connection's idea of them.
class Client final : public SMCUserClient {
public:
    explicit Client(ScriptedSMC& smc) : smc_(smc) {}

    DriverReturn call(std::uint32_t selector, const SMCRecordBytes& input, SMCRecordBytes& output) override {
        if (selector != 2)
            return driverBadArgument;
        const std::string text = describe(input);
        smc_.calls.push_back(text);
        // A driver failure leaves the output untouched, whereas a refusal below is a successful
        // call with an error in its result byte.
        if (smc_.driverFailures.contains(text))
            return smc_.driverFailures[text];
        output[40] = smc_.refusals.contains(text) ? smc_.refusals[text] : answer(input, output);
        return driverSuccess;
    }

private:
    static std::uint32_t word(const SMCRecordBytes& record, std::size_t offset) {
        std::uint32_t value = 0;
        std::memcpy(&value, &record[offset], sizeof value);
        return value;
    }

    static void setWord(SMCRecordBytes& record, std::size_t offset, std::uint32_t value) {
        std::memcpy(&record[offset], &value, sizeof value);
    }

    [[nodiscard]] std::string describe(const SMCRecordBytes& input) const {
        const std::string name = SMCFourCC::decode(word(input, 0));
        switch (input[42]) {
        case 5: return "read " + name;
        case 6: {
            // Decoded by the type in the map, since the request is not asked for one. The key must
            // exist, or `at` throws before the call is logged.
            const auto value = SMCCodec::decode(std::span(input).subspan(48), smc_.keys.at(name).type);
            return fmt::format("write {}={}", name, value.value_or(0));
        }
        case 8: return fmt::format("index {}", word(input, 44));
        default: return "info " + name;
        }
    }

    std::uint8_t answer(const SMCRecordBytes& input, SMCRecordBytes& output) {
        if (input[42] == 8) {
            // Counts through the map's descending order: with F0Ac and TC0P, index 0 is TC0P.
            setWord(output, 0, *SMCFourCC::encode(std::next(smc_.keys.begin(), word(input, 44))->first));
            return 0;
        }
        const std::string name = SMCFourCC::decode(word(input, 0));
        // The number of keys, most significant byte first: three keys give 0, 0, 0, 3. It answers
        // for "#KEY" unless the test defines that key itself.
        ScriptedSMC::Key count{"ui32", {0, 0, 0, static_cast<std::uint8_t>(smc_.keys.size())}};
        if (!smc_.keys.contains(name) && name != "#KEY")
            return 0x84;
        // A reference into the map, so that a write shows in later reads.
        auto& [type, bytes, isStuck] = smc_.keys.contains(name) ? smc_.keys[name] : count;
        if (input[42] == 9) {
            setWord(output, 28, bytes.size());
            setWord(output, 32, *SMCFourCC::encode(type));
            output[36] = 0xC0;
        } else if (word(input, 28) != bytes.size()) {
            // Reads and writes must state the key's exact size: 2 for a key of 4 bytes ends here.
            return 0x87;
        } else if (input[42] == 5) {
            std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), 32), &output[48]);
        } else if (!isStuck) {
            std::copy_n(&input[48], bytes.size(), bytes.begin());
        }
        return 0;
    }

    ScriptedSMC& smc_;
};

} // namespace

void ScriptedSMC::set(const std::map<std::string, double>& numbers) {
    // Replaces the key whole, so one that was stuck takes writes again.
    for (const auto& [name, value] : numbers)
        keys[name] = {"flt ", *SMCCodec::encode(value, "flt ", 4)};
}

std::vector<std::string> ScriptedSMC::takeWrites() {
    constexpr std::string_view prefix = "write ";
    std::vector<std::string> writes;
    // Empties the whole log, so the reads and infos in it are gone as well.
    for (const std::string& call : std::exchange(calls, {}))
        if (call.starts_with(prefix))
            writes.push_back(call.substr(prefix.size()));
    return writes;
}

SMCService::Opening ScriptedSMC::open() {
    if (openFailure)
        return {.status = *openFailure};
    return {.client = std::make_unique<Client>(*this)};
}

} // namespace kelvra
