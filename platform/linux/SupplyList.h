#pragma once

#include "platform/linux/AttributeReader.h"

#include <sys/types.h>

namespace kelvra {

/// The batteries and adapters that feed the machine under `root`, but not those of its mice and headsets. Each supply
/// is read on a thread of its own, since a battery behind the embedded controller may take seconds to answer, or never
/// answer. For one thread at a time.
class SupplyList final {
public:
    /// What one supply answered.
    class Supply final {
    public:
        [[nodiscard]] const std::string& name() const { return name_; }
        /// When it was asked for what it answered.
        [[nodiscard]] Instant time() const { return time_; }
        /// When the answer was first given: what it tells was read at its time or later, but no later than this.
        [[nodiscard]] Instant seenAt() const { return seenAt_; }
        [[nodiscard]] std::optional<std::string> text(std::string_view attribute) const;
        [[nodiscard]] std::optional<double> number(std::string_view attribute) const;
        /// The same answer without those attributes.
        [[nodiscard]] Supply without(std::initializer_list<std::string_view> attributes) const;

    private:
        friend class SupplyList;

        std::string name_;
        Instant time_;
        Instant seenAt_;
        std::map<std::string, std::string, std::less<>> values_;
    };

    /// Reads those of the attributes that each supply has, besides its type and scope. An answer counts for as long
    /// as the age limit from when it was asked, and never after the machine has slept.
    SupplyList(const Path& root, const Clock& clock, std::vector<std::string> attributes, Seconds ageLimit);

    /// Catches up with supplies that came or went or registered again with other attributes, asks each of them
    /// afresh unless its last read has not returned, and waits for them no longer than a reader's patience. Each is
    /// then given as it last answered, if that is within the age limit and was asked for at `askedSince` or later.
    /// Ends the life of what the queries returned.
    void refresh(Instant askedSince = Instant::min());
    /// Whether each supply of the machine has an answer that counts.
    [[nodiscard]] bool hasAllAnswers() const { return hasAllAnswers_; }

    /// Those in their bay that have answered, by name.
    [[nodiscard]] std::vector<const Supply*> batteries() const;
    /// The names of the supplies without an answer that may be batteries of the machine: those that list what only a
    /// battery holds, a charge or an energy, and a mouse's or a headset's battery does not.
    [[nodiscard]] std::vector<std::string> silentBatteries() const;
    /// The first that is plugged in, or null; only an answer asked for at `askedSince` or later counts.
    [[nodiscard]] const Supply* onlineAdapter(Instant askedSince = Instant::min()) const;
    /// Those that are not batteries and have answered.
    [[nodiscard]] std::vector<const Supply*> adapters() const { return ofType(false); }
    /// Empty while the supplies do not tell. An adapter's word decides, where one counts: one whose answer was asked
    /// for at `askedSince` or later.
    [[nodiscard]] std::optional<bool> isOnBattery(Instant askedSince = Instant::min()) const;

private:
    /// Tells one device from another that registers under the same name, also where an inode's number is given
    /// again at once.
    struct FolderIdentity {
        dev_t device;
        ino_t inode;
        std::int64_t changeSeconds;
        std::int64_t changeNanoseconds;

        bool operator==(const FolderIdentity&) const = default;
    };

    struct Entry {
        std::optional<FolderIdentity> identity;
        /// What the supply's folder lists.
        std::vector<std::string> listing;
        std::vector<std::string> attributes;
        std::unique_ptr<AttributeReader> reader;
        std::optional<Supply> latest;
        /// A mouse's or a headset's, which is never read again once it has said so.
        bool isPeripheral = false;
        /// Once it has said that it is not.
        bool isMachineSupply = false;
    };

    /// Takes what the supply says of its scope.
    static void classify(Entry& entry, const std::optional<AttributeReader::Answer>& answer);

    [[nodiscard]] Entry entryFor(const std::string& name, std::optional<FolderIdentity> identity) const;
    [[nodiscard]] static std::optional<FolderIdentity> folderIdentity(const Path& folder);
    [[nodiscard]] std::vector<const Supply*> ofType(bool isBattery) const;

    Path folder_;
    const Clock& clock_;
    std::vector<std::string> attributes_;
    Seconds ageLimit_;
    std::vector<std::string> names_;
    std::vector<Entry> entries_;
    bool hasAllAnswers_ = true;
};

} // namespace kelvra
