#pragma once

#include "platform/linux/AttributeReader.h"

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
        [[nodiscard]] std::optional<std::string> text(std::string_view attribute) const;
        [[nodiscard]] std::optional<double> number(std::string_view attribute) const;

    private:
        friend class SupplyList;

        std::string name_;
        std::map<std::string, std::string, std::less<>> values_;
    };

    /// Reads those of the attributes that each supply has, besides its type and scope.
    SupplyList(const Path& root, std::vector<std::string> attributes);

    /// Catches up with supplies that came or went, and reads them all at once, waiting for them no longer than a
    /// reader's patience. A supply whose read has not returned is given as it answered the time before; one that
    /// answered neither time is left out. Ends the life of what the queries returned.
    void refresh();
    /// Whether each supply answered the last refresh.
    [[nodiscard]] bool hasAllAnswers() const { return hasAllAnswers_; }

    /// Those in their bay, by name.
    [[nodiscard]] std::vector<const Supply*> batteries() const;
    /// The first that is plugged in, or null.
    [[nodiscard]] const Supply* onlineAdapter() const;
    /// Empty while the supplies do not tell.
    [[nodiscard]] std::optional<bool> isOnBattery() const;

private:
    struct Entry {
        std::vector<std::string> attributes;
        std::unique_ptr<AttributeReader> reader;
        std::optional<Supply> latest;
        bool missedLastRead = false;
    };

    [[nodiscard]] Entry entryFor(const std::string& name) const;
    [[nodiscard]] std::vector<const Supply*> ofType(bool isBattery) const;

    Path folder_;
    std::vector<std::string> attributes_;
    std::vector<std::string> names_;
    std::vector<Entry> entries_;
    bool hasAllAnswers_ = true;
};

} // namespace kelvra
