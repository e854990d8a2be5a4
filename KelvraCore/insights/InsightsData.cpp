/*
 * Turns the insights into JSON text and back, and trims the list of hot moments as one is added.
 * Reading runs from the parsed text through one decode function for each type, writing through a
 * matching encode function, and lists of nested objects go through decodeEach and encodeEach. The
 * two sides share nothing but the key names, so a member added or renamed on one side needs the
 * same change on the other.
 */
#include "KelvraCore/insights/InsightsData.h"

#include "support/Text.h"
#include "support/json/JSON.h"

#include <fmt/core.h>

#include <cmath>

namespace kelvra {

namespace {

template <class Decode>
auto decodeEach(const JSON& array, Decode decode) {
    // The element type is whatever decode returns; decltype does not run the call. If one element
    // throws, the whole list is lost with it.
    std::vector<decltype(decode(array))> values;
    for (const JSON& element : asArray(array))
        values.push_back(decode(element));
    return values;
}

HotMoment::Culprit decodeCulprit(const JSON& object) {
    const JSON* bundlePath = optionalMember(object, "bundlePath");
    HotMoment::Culprit culprit;
    culprit.id = asText(requiredMember(object, "id"));
    culprit.name = asText(requiredMember(object, "name"));
    culprit.bundlePath = bundlePath ? std::optional(asText(*bundlePath)) : std::nullopt;
    culprit.share = asNumber(requiredMember(object, "share"));
    return culprit;
}

HotMoment decodeMoment(const JSON& object) {
    HotMoment moment;
    moment.start = asDate(requiredMember(object, "start"));
    moment.end = asDate(requiredMember(object, "end"));
    moment.peakCelsius = asNumber(requiredMember(object, "peakCelsius"));
    moment.peakSensor = asText(requiredMember(object, "peakSensor"));
    moment.peakCategory = asCase<SensorCategory>(requiredMember(object, "peakCategory"));
    moment.throttledSeconds = asNumber(requiredMember(object, "throttledSeconds"));
    moment.culprits = decodeEach(requiredMember(object, "culprits"), decodeCulprit);
    return moment;
}

CoolingLog::Entry decodeEntry(const JSON& object) {
    const JSON* controller = optionalMember(object, "controller");
    CoolingLog::Entry entry;
    entry.day = asDate(requiredMember(object, "day"));
    entry.band = asInteger(requiredMember(object, "band"));
    // An entry that names no controller counts as macOSKey, and encodeEntry then writes that key
    // out, so the gap is gone after the next save.
    entry.controller = controller ? asText(*controller) : CoolingController::macOSKey;
    entry.minutes = asInteger(requiredMember(object, "minutes"));
    entry.riseTotal = asNumber(requiredMember(object, "riseTotal"));
    entry.rpmTotal = asNumber(requiredMember(object, "rpmTotal"));
    entry.rpmMinutes = asInteger(requiredMember(object, "rpmMinutes"));
    return entry;
}

CoolingLog decodeLog(const JSON& object) {
    CoolingLog log;
    if (const JSON* loadKind = optionalMember(object, "loadKind"))
        log.loadKind = asCase<CoolingLog::LoadKind>(*loadKind);
    log.entries = decodeEach(requiredMember(object, "entries"), decodeEntry);
    return log;
}

template <class Value>
JSON encodeEach(const std::vector<Value>& values, JSON (*encode)(const Value&)) {
    // Begun as an array so that a list without elements is still written as one.
    JSON array = JSON::array();
    for (const Value& value : values)
        array.push_back(encode(value));
    return array;
}

// JSON has no notation for NaN or infinity. Throwing here stops toJSON before it returns any text.
double finite(double number) {
    if (!std::isfinite(number))
        throw std::domain_error("The insights hold a number that is not finite");
    return number;
}

JSON encodeCulprit(const HotMoment::Culprit& culprit) {
    JSON object{{"id", culprit.id}, {"name", culprit.name}};
    if (culprit.bundlePath)
        object["bundlePath"] = *culprit.bundlePath;
    object["share"] = finite(culprit.share);
    return object;
}

JSON encodeMoment(const HotMoment& moment) {
    JSON object;
    object["start"] = finite(referenceSeconds(moment.start));
    object["end"] = finite(referenceSeconds(moment.end));
    object["peakCelsius"] = finite(moment.peakCelsius);
    object["peakSensor"] = moment.peakSensor;
    object["peakCategory"] = rawValue(moment.peakCategory);
    object["throttledSeconds"] = finite(moment.throttledSeconds);
    object["culprits"] = encodeEach(moment.culprits, encodeCulprit);
    return object;
}

JSON encodeEntry(const CoolingLog::Entry& entry) {
    JSON object;
    object["day"] = finite(referenceSeconds(entry.day));
    object["band"] = entry.band;
    object["controller"] = entry.controller;
    object["minutes"] = entry.minutes;
    object["riseTotal"] = finite(entry.riseTotal);
    object["rpmTotal"] = finite(entry.rpmTotal);
    object["rpmMinutes"] = entry.rpmMinutes;
    return object;
}

JSON encodeLog(const CoolingLog& log) {
    JSON object;
    if (log.loadKind)
        object["loadKind"] = rawValue(*log.loadKind);
    object["entries"] = encodeEach(log.entries, encodeEntry);
    return object;
}

} // namespace

void InsightsData::add(HotMoment moment) {
    // Measured from the end of the new moment, not from the current time. One that ends on day 40
    // drops those that ended before day 10, while one that ended exactly then stays.
    const Date cutoff = moment.end - momentRetention;
    std::erase_if(moments, [&](const HotMoment& older) { return older.end < cutoff; });
    // Nothing is sorted here, so the newest stays first only if moments are added in order of
    // time.
    moments.insert(moments.begin(), std::move(moment));
}

InsightsData InsightsData::fromJSON(std::string_view text) {
    const JSON object = parseJSON(text);
    // Checked before any other member is decoded, so a newer format is reported as such and not as
    // some missing member. Version 1 passes, 2 throws, and a text without a version is read as if
    // current.
    if (const JSON* version = optionalMember(object, "version"); version && asInteger(*version) > currentVersion)
        throw DecodingError(fmt::format("Written by a newer Kelvra (version {}, this one reads up to {})",
                                        asInteger(*version), currentVersion));
    InsightsData data;
    if (const JSON* moments = optionalMember(object, "moments"))
        data.moments = decodeEach(*moments, decodeMoment);
    if (const JSON* cooling = optionalMember(object, "cooling"))
        data.cooling = decodeLog(*cooling);
    return data;
}

std::string InsightsData::toJSON() const {
    JSON object;
    object["version"] = currentVersion;
    object["moments"] = encodeEach(moments, encodeMoment);
    object["cooling"] = encodeLog(cooling);
    // A slash occurs in JSON text only inside strings, where \/ means the same, so the whole text
    // can be replaced at once: /Applications becomes \/Applications.
    return replacingAll(jsonText(object), "/", "\\/");
}

} // namespace kelvra
