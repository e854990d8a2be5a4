#pragma once

#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Logger.h"
#include "support/Files.h"

#include <memory>

namespace kelvra {

/// The defaults as one JSON object in a file. Changes are gathered for a moment and written off the main thread. Keys
/// and values that it does not understand are kept, and a damaged file is set aside. A file that can neither be read
/// nor set aside is never overwritten: changes then last only until the app quits. The drafts of saves that were killed
/// are removed at launch.
class DefaultsFile final : public Defaults {
public:
    static constexpr Seconds writeDelay = 500ms;

    DefaultsFile(Path file, Clock& clock, Queue& mainQueue, Logger logger);
    ~DefaultsFile() override;

    [[nodiscard]] std::optional<DefaultsValue> value(const std::string& key) const override;
    void set(const std::string& key, DefaultsValue value) override;
    void remove(const std::string& key) override;
    [[nodiscard]] std::optional<std::string> unsavableFile() const override;

    /// Returns once every change is on disk, or has failed to get there.
    void synchronize();

private:
    struct Contents;

    void load(Date now);
    void setAside(Date now, std::string_view problem);
    void saveSoon();
    void save();
    void writeUnsaved();

    const Path file_;
    Queue& mainQueue_;
    const Logger logger_;
    std::unique_ptr<Contents> contents_;
    bool mayOverwrite_ = true;
    Subscription pendingSave_;
    /// Belongs to the writer, and outlasts a failed write so that quitting can try again.
    std::optional<std::string> unsaved_;
    std::unique_ptr<WorkerQueue> writer_;
};

} // namespace kelvra
