/*
 * Runs untrusted bytes through one parser at a time and then uses whatever the parser accepted,
 * checking rules that must hold for any input. Two kinds of exception carry the outcome: a
 * `DecodingError` means that the bytes were refused, while the `std::logic_error` from `require()`
 * reports a broken rule. `run()` turns the first into false and lets everything else through to
 * the caller. The readers build their clocks, logs, folders and descriptors as locals, so that one
 * input leaves nothing behind for the next.
 */
#include "tests/fuzz/FuzzTargets.h"

#include "Kelvra/services/Preferences.h"
#include "KelvraCore/insights/InsightsData.h"
#include "KelvraHelper/HelperService.h"
#include "platform/common/ProcessLog.h"
#include "platform/common/PropertyList.h"
#include "platform/common/link/Frame.h"
#include "platform/common/signing/CodeRequirement.h"
#include "platform/common/signing/HexText.h"
#include "platform/common/updates/UpdatePackage.h"
#include "platform/desktop/DefaultsFile.h"
#include "platform/simulated/SimulatedMac.h"
#include "support/DecodingError.h"
#include "support/FileDescriptor.h"
#include "support/Text.h"
#include "support/locale/DateTexts.h"
#include "support/locale/DurationTexts.h"
#include "tests/harness/ManualClock.h"
#include "tests/harness/TemporaryFolder.h"

#include <fmt/core.h>

#include <sys/mman.h>
#include <sys/socket.h>

#include <algorithm>

namespace kelvra {

namespace {

/// Signed the inputs for `code-signature` and `update-feed`. Its secret half was thrown away.
constexpr std::string_view signerKey = "44dbc62d5561e350623adf4669be7caaa69cecac1ec50a40322e3f02f411c293";

// Throws a `std::logic_error` because `run()` does not catch that type, so a broken rule cannot
// pass for a refusal.
void require(bool holds, const char* expectation) {
    if (!holds)
        throw std::logic_error(expectation);
}

/// For what is read back after it was written, where even a `DecodingError` is a fault.
template <class Value>
void requireRoundTrip(const Value& value) {
    // Left alone, a `DecodingError` would reach `run()` and count as a refusal of the input, so it
    // leaves here as another type.
    try {
        require(Value::fromJSON(value.toJSON()) == value, "What is saved reads back the same");
    } catch (const DecodingError& error) {
        throw std::logic_error(fmt::format("What is saved cannot be read back: {}", error.what()));
    }
}

// A `SOCK_SEQPACKET` socket keeps packet boundaries, so the receiver sees exactly the size that
// was sent. Both ends belong to this one thread, which is why the send must not wait for room.
void readFrame(std::string_view bytes) {
    int ends[2];
    require(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) == 0, "There are sockets");
    const FileDescriptor sender(ends[0]);
    const FileDescriptor receiver(ends[1]);
    ::send(sender.get(), bytes.data(), bytes.size(), MSG_DONTWAIT);

    constexpr std::size_t header = sizeof Frame::number;
    const auto received = receiveFrame(receiver.get());
    // The bounds are inclusive: a packet of the header alone is a frame with an empty message, and
    // one byte more than `header + longestMessage` is none.
    require(received.has_value() == (bytes.size() >= header && bytes.size() <= header + Frame::longestMessage),
            "Only its size keeps a packet from being a frame");
    if (!received)
        throw DecodingError("No frame");
    const LinkMessage& message = received->frame.message;
    require(message == bytes.substr(header), "A message arrives whole");
    // Encoding must give back the very bytes that were decoded, so no two different messages may
    // decode to the same request.
    if (const auto request = decodeRequest(message))
        require(encodeRequest(*request) == message, "A request has one form");
    // An empty result stands for success, so the exact encoding of success is the one message that
    // may give it.
    require(decodeCommandReply(message) || message == encodeCommandReply(std::nullopt), "Garbage is no success");
}

/// One request on each line.
void readRequests(std::string_view bytes) {
    // The input's length picks the model, so the same bytes meet the same machine again: 7 bytes
    // give 7 % 3 = 1, the desktop.
    constexpr SimulatedModel models[] = {SimulatedModel::laptop, SimulatedModel::desktop, SimulatedModel::legacy};
    constexpr ClosedRange<double> limits{SimulatedFan::minimumRPM, SimulatedFan::maximumRPM};
    ManualClock clock;
    ProcessLog log(clock, ProcessLog::Echo::none);
    SimulatedMac mac(clock, models[bytes.size() % std::size(models)]);
    HelperService service("never", mac.privilegedSMC(), clock, log);
    service.startWatchdog();

    for (const std::string_view request : split(bytes, '\n')) {
        int replies = 0;
        const bool isUnderstood = service.handle(LinkMessage(request), 501, [&](const LinkMessage& reply) {
            require(reply.size() <= Frame::longestMessage, "A reply fits into a frame");
            ++replies;
        });
        // Runs what the request left due on the clock before the replies are counted. The callback
        // refers to `replies`, which ends with this round of the loop.
        clock.settle();
        require(replies == (isUnderstood ? 1 : 0), "A request gets one reply");
        for (const SimulatedFan& fan : mac.status().fans)
            require(limits.contains(fan.targetRPM), "A target lies within the limits");
    }
    // No request arrives during these 25 seconds, as when a client has gone silent, and the
    // watchdog must by then have released every fan, whatever the requests had set.
    clock.advance(25s);
    require(std::ranges::none_of(mac.status().fans, &SimulatedFan::isManual), "The fans go back to the system");
}

// Follows a program file through its checks: the signature is parsed, then held against the
// requirement, then the code is compared with it step by step. Failing any of them is a refusal.
// The file lives in memory, since the check reads from a descriptor.
void readProgram(std::string_view bytes) {
    const FileDescriptor file(::memfd_create("program", MFD_CLOEXEC));
    require(file && writeAll(file.get(), bytes), "There is a file");
    const auto signature = readCodeSignature(file.get());
    const std::string requirement = fmt::format(
        R"(identifier "brisko-app" and anchor apple generic and certificate leaf[subject.OU] = "{}")", signerKey);
    if (!signature || !satisfiesRequirement(*signature, requirement))
        throw DecodingError("Not signed");

    CodeCheck check(file.get(), *signature);
    auto verdict = CodeCheck::Verdict::undecided;
    while (verdict == CodeCheck::Verdict::undecided)
        verdict = check.advance();
    if (verdict == CodeCheck::Verdict::altered)
        throw DecodingError("Altered");
    // Reached only by input that passed every check. Its code must then be this 20-byte text,
    // because nothing else was signed with the key.
    require(bytes.substr(0, signature->codeSize) == "The code of the app\n", "Only the signed code passes");
}

// The values do not matter here, only that looking them up in any list that parses ends normally
// or with a `DecodingError`.
void readBundleInfo(std::string_view bytes) {
    const Bundle bundle{.info = parsePropertyList(bytes)};
    std::ignore = bundle.identifier();
    std::ignore = buildNumber(bundle);
}

void readInsights(std::string_view bytes) {
    // A fixed date and time zone keep the outcome dependent on the bytes alone, so that a fault
    // can be repeated.
    constexpr Date now = ManualClock::defaultStart;
    const Calendar calendar("Europe/Berlin");
    InsightsData insights = InsightsData::fromJSON(bytes);
    for (const HotMoment& moment : insights.moments) {
        require(!dateText(moment.start, "MMMdjm").empty() && !relativeDateText(moment.end, now).empty() &&
                    !hoursAndMinutesText(moment.duration(), UnitWidth::narrow).empty(),
                "Every moment can be shown");
    }
    // Each number in the input may be finite and still overflow in arithmetic, as 1e308 + 1e308
    // does. A missing `rpmChange` counts as 0 and passes.
    if (const auto comparison = insights.cooling.comparison(CoolingController::macOS(), now, calendar))
        require(std::isfinite(comparison->riseChange) && std::isfinite(comparison->rpmChange.value_or(0)),
                "A comparison is made of numbers");

    requireRoundTrip(insights);
    // The first round trip covers the data as decoded. The second covers it after the program's
    // own additions, among them a moment of zero length.
    insights.add({.start = now, .end = now});
    insights.cooling.add({.date = now, .load = 12, .rise = 30, .fanRPM = 2000}, CoolingLog::LoadKind::watts, calendar);
    requireRoundTrip(insights);
}

void readCoolingSettings(std::string_view bytes) {
    CoolingSettings settings = CoolingSettings::fromJSON(bytes);
    const FanCurve curve = settings.activeCurve();
    double previous = 0;
    for (int celsius = 5; celsius < 130; ++celsius) {
        const double speed = curve.speed(celsius);
        require(FanCurve::speedRange.contains(speed), "A curve gives a speed");
        // The tolerance allows for rounding between neighbouring degrees. `previous` starts at 0,
        // so the first speed is checked as well.
        require(speed >= previous - 1e-9, "More heat never slows the fans");
        previous = speed;
    }
    requireRoundTrip(settings);
    // Dragged as far as they go, from either end.
    const std::size_t count = settings.customCurve.points().size();
    // Each step pushes one point far to the hot side and its mirror image far to the cold side.
    // With three points the pairs are 0 and 2, 1 and 1, 2 and 0, so each point goes both ways.
    // Every state on the way must survive saving, and an empty curve skips the loop.
    for (std::size_t index = 0; index < count; ++index) {
        settings.customCurve.move(index, {1000, 0.5});
        requireRoundTrip(settings);
        settings.customCurve.move(count - 1 - index, {-1000, 0.5});
        requireRoundTrip(settings);
    }
}

void readPowerProfiles(std::string_view bytes) {
    // `fromJSON` runs before `requireRoundTrip` is entered, so its `DecodingError` still counts as
    // a refusal and not as a fault.
    requireRoundTrip(PowerProfiles::fromJSON(bytes));
}

void readDefaults(std::string_view bytes) {
    const TemporaryFolder folder;
    const Path file = folder.write("defaults.json", bytes);
    ManualClock clock;
    ProcessLog log(clock, ProcessLog::Echo::none);
    const auto mainQueue = clock.makeQueue("main");
    // Each call opens the file anew and closes it on return. The tuple holds copies, which outlive
    // the objects they were read from.
    const auto launch = [&] {
        DefaultsFile defaults(file, clock, *mainQueue, Logger(log, "fuzz", "defaults"));
        const Preferences preferences(defaults, clock);
        require(preferences.refreshInterval() >= 1s && preferences.refreshInterval() <= 5s, "The loop keeps its pace");
        return std::tuple(preferences.cooling(), preferences.powerProfiles(), preferences.pinnedSensorIDs(),
                          preferences.menuBarSensorID(), preferences.alertThreshold(), preferences.firstLaunchDate());
    };
    const auto first = launch();
    // Runs the work that falls due within the hour. It also tells a stored first launch date from
    // one taken anew, which would differ by that hour.
    clock.advance(1h);
    require(launch() == first, "The next launch finds the same settings");
    // The folder began with `defaults.json` alone, so a second entry shows that the bytes were not
    // accepted as they stood.
    if (entryNames(folder.path()).size() > 1)
        throw DecodingError("Set aside");
}

void readUpdateFeed(std::string_view bytes) {
    PublicKey key{};
    require(parseHex(signerKey, key), "The key is one");
    const Release release = Release::fromFeed(bytes, key);
    // A changed feed must already have been refused by `fromFeed`, so whatever arrives here has to
    // match the one signed release in all four fields.
    require(release.version == "1.2" && release.build == 2 && release.size == 166 &&
                hexText(release.digest) == "91fdd071eb92ac84c9351c1b2970e4d950ef47143764d97e97f7f6cd85fc0562",
            "Only the signed release passes");
}

void readUpdatePackage(std::string_view bytes) {
    const Path bundle = "/Kelvra.app";
    for (const PackagedFile& file : unpack(bytes)) {
        // `c_str()` ends the path at the first NUL, as a system call would, so a name that
        // contains one no longer equals its file name. Normalising resolves the dots: "../x"
        // becomes "/x", whose parent is not the bundle, and "a/b" fails because its parent is a
        // folder inside it.
        const Path path = Path((bundle / file.name).c_str()).lexically_normal();
        require(path.parent_path() == bundle && path.filename() == file.name, "A file stays inside the bundle");
        require(bytes.find(file.content) != std::string_view::npos, "Its content comes from the package");
    }
}

// A name selects the target for guided fuzzing and the folder of its inputs. A new row needs such
// a folder with at least one input that its reader accepts, or the mutation test fails.
constexpr FuzzTarget targets[] = {{"frame", readFrame},
                                  {"requests", readRequests},
                                  {"code-signature", readProgram},
                                  {"property-list", readBundleInfo},
                                  {"insights", readInsights},
                                  {"cooling-settings", readCoolingSettings},
                                  {"power-profiles", readPowerProfiles},
                                  {"defaults", readDefaults},
                                  {"update-feed", readUpdateFeed},
                                  {"update-package", readUpdatePackage}};

} // namespace

// False is an ordinary outcome, while a fault leaves as an exception, so callers must not swallow
// what is thrown.
bool FuzzTarget::run(std::string_view bytes) const {
    try {
        read(bytes);
        return true;
    } catch (const DecodingError&) {
        return false;
    }
}

// The table lives as long as the program, so callers may keep references into the span.
std::span<const FuzzTarget> fuzzTargets() {
    return targets;
}

} // namespace kelvra
