/*
 * Keeps settings in a JSON object in memory and saves it to a file after a short delay. Changes
 * start a timer on the main queue; when it fires, save turns the whole object into text and hands
 * that to the writer queue, which alone touches unsaved_. synchronize cuts the delay short and
 * waits for the writer.
 */
#include "platform/desktop/DefaultsFile.h"

#include "support/Overloaded.h"
#include "support/json/JSON.h"

#include <fmt/core.h>

#include <algorithm>

namespace kelvra {

namespace {

// Data and dates have no JSON form of their own, so each is wrapped in an object with one telling
// key: a date 60 seconds after the reference becomes {"date": 60}. Other values are stored
// plainly.
JSON encoded(const DefaultsValue& value) {
    return std::visit(Overloaded{[](const DefaultsData& data) {
                                     return JSON::object({{"data", data.bytes}});
                                 },
                                 [](Date date) {
                                     return JSON::object({{"date", referenceSeconds(date)}});
                                 },
                                 [](const auto& plain) { return JSON(plain); }},
                      value);
}

// The reverse of encoded. A value of no known form gives nothing, but stays in the object and is
// written back with it.
std::optional<DefaultsValue> decoded(const JSON& value) {
    if (value.is_string())
        return asText(value);
    if (value.is_boolean())
        return asBoolean(value);
    if (value.is_number())
        return asNumber(value);
    // An empty array passes as well and becomes an empty list.
    if (value.is_array() && std::ranges::all_of(asArray(value), &JSON::is_string))
        return value.get<std::vector<std::string>>();
    if (const auto data = value.find("data"); data != value.end() && data->is_string())
        return DefaultsData{asText(*data)};
    if (const auto date = value.find("date"); date != value.end() && date->is_number())
        return asDate(*date);
    return std::nullopt;
}

} // namespace

struct DefaultsFile::Contents {
    JSON object = JSON::object();
};

DefaultsFile::DefaultsFile(Path file, Clock& clock, Queue& mainQueue, Logger logger)
    : file_(std::move(file)), mainQueue_(mainQueue), logger_(std::move(logger)),
      contents_(std::make_unique<Contents>()), writer_(clock.makeQueue("kelvra-defaults")) {
    load(clock.now());
}

DefaultsFile::~DefaultsFile() {
    // The writer's tasks use this object, so they have to be finished before its members go.
    synchronize();
}

std::optional<DefaultsValue> DefaultsFile::value(const std::string& key) const {
    const auto found = contents_->object.find(key);
    return found == contents_->object.end() ? std::nullopt : decoded(*found);
}

void DefaultsFile::set(const std::string& key, DefaultsValue value) {
    // Setting the value that is already there causes no write.
    if (this->value(key) == value)
        return;
    contents_->object[key] = encoded(value);
    saveSoon();
}

void DefaultsFile::remove(const std::string& key) {
    if (contents_->object.erase(key) > 0)
        saveSoon();
}

std::optional<std::string> DefaultsFile::unsavableFile() const {
    return mayOverwrite_ ? std::nullopt : std::optional(file_.string());
}

void DefaultsFile::synchronize() {
    // A save that is still waiting is posted first, so the wait below covers it. The write in that
    // wait also retries a text left over from an earlier failure.
    if (pendingSave_)
        save();
    writer_->runAndWait([this] { writeUnsaved(); });
}

void DefaultsFile::load(Date now) {
    removeAbandonedDrafts(file_, now);
    // A missing file takes neither branch: the settings start empty and may be saved. Damaged text
    // is set aside, and a file that exists but cannot be read blocks saving.
    if (const auto text = readFile(file_)) {
        try {
            contents_->object = asObject(parseJSON(*text));
        } catch (const DecodingError& error) {
            setAside(now, error.what());
        }
    } else if (isTaken(file_)) {
        mayOverwrite_ = false;
        logger_.error(fmt::format("Could not read {}; settings will not be saved", file_.string()));
    }
}

void DefaultsFile::setAside(Date now, std::string_view problem) {
    // Once the damaged file has moved, its path is free and the settings start again from an empty
    // object.
    const auto aside = setAsideAsUnreadable(file_, now);
    mayOverwrite_ = aside.has_value();
    if (aside)
        logger_.error(fmt::format("Settings file unreadable, moved to {}: {}", aside->filename().string(), problem));
    else
        logger_.error(fmt::format("Settings file unreadable and not movable; settings will not be saved: {}", problem));
}

void DefaultsFile::saveSoon() {
    // Counted from the first change, so that a long drag cannot put the write off.
    if (mayOverwrite_ && !pendingSave_)
        pendingSave_ = mainQueue_.postAfter(writeDelay, [this] { save(); });
}

void DefaultsFile::save() {
    // Matters when synchronize comes before the delay is over. saveSoon also counts on finding no
    // pending save afterwards, or it would not schedule the next one.
    pendingSave_.cancel();
    // The text is made before posting, so the writer never reads contents_ while it changes. It
    // holds all settings, so it can simply replace an older text that was not written.
    writer_->post([this, text = jsonText(contents_->object) + '\n']() mutable {
        unsaved_ = std::move(text);
        writeUnsaved();
    });
}

void DefaultsFile::writeUnsaved() {
    if (!unsaved_)
        return;
    try {
        // If this throws, the reset is skipped and the text waits for the next save or
        // synchronize.
        writeCreatingFolders(file_, *unsaved_);
        unsaved_.reset();
    } catch (const std::system_error& error) {
        logger_.error(fmt::format("Could not save the settings: {}", error.what()));
    }
}

} // namespace kelvra
