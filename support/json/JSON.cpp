/*
 * Turns JSON text from outside into checked values in two stages: the raw text is scanned for its
 * depth and then parsed, and the functions for members and types check a value before they hand
 * out its content. Failures in either stage surface as DecodingError. Results that are references
 * or pointers lead into the value passed in, so that value must outlive them.
 */
#include "support/json/JSON.h"

#include "support/Numbers.h"
#include "support/Text.h"

#include <fmt/core.h>

#include <cmath>
#include <limits>

namespace kelvra {

namespace {

constexpr int deepestNesting = 32;

void expect(bool holds, std::string_view kind, const JSON& value) {
    if (!holds)
        throw DecodingError(fmt::format("Expected {} but found {}", kind, value.type_name()));
}

/// A pass of its own, because the parser's callback makes it quadratic in the length of arrays.
void checkNesting(std::string_view text) {
    // The scan meets text that may be malformed, so a stray closing bracket leaves the depth at 0
    // instead of taking it below. 32 open brackets pass and the 33rd throws. Brackets between
    // quotes do not count, and a backslash there skips the byte after it, so that an escaped quote
    // does not end the text.
    int depth = 0;
    bool isInText = false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        if (character == '"')
            isInText = !isInText;
        else if (isInText)
            index += character == '\\' ? 1 : 0;
        else if (character == ']' || character == '}')
            depth = std::max(depth - 1, 0);
        else if ((character == '[' || character == '{') && ++depth > deepestNesting)
            throw DecodingError("The JSON is nested too deeply");
    }
}

} // namespace

JSON parseJSON(std::string_view text) {
    checkNesting(text);
    try {
        return JSON::parse(text);
    } catch (const JSON::parse_error& error) {
        // The parser's own message quotes the content, which must stay out of logs and reports.
        throw DecodingError(fmt::format("Not valid JSON at byte {}", error.byte));
    } catch (const JSON::out_of_range&) {
        throw DecodingError("A number in the JSON is too large");
    }
}

std::string jsonText(const JSON& value) {
    return value.dump(-1, ' ', false, JSON::error_handler_t::replace);
}

const JSON* optionalMember(const JSON& object, const std::string& key) {
    // asObject throws for anything but an object, so a null result means a missing or null member
    // and not a wrong container.
    const auto found = asObject(object).find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

const JSON& requiredMember(const JSON& object, const std::string& key) {
    if (const JSON* member = optionalMember(object, key))
        return *member;
    throw DecodingError("No value for the key " + quotedText(key));
}

const JSON& asObject(const JSON& value) {
    expect(value.is_object(), "an object", value);
    return value;
}

const JSON::array_t& asArray(const JSON& value) {
    expect(value.is_array(), "an array", value);
    return value.get_ref<const JSON::array_t&>();
}

const std::string& asText(const JSON& value) {
    expect(value.is_string(), "a string", value);
    return value.get_ref<const std::string&>();
}

bool asBoolean(const JSON& value) {
    expect(value.is_boolean(), "a boolean", value);
    return value.get<bool>();
}

double asNumber(const JSON& value) {
    expect(value.is_number(), "a number", value);
    return value.get<double>();
}

std::int64_t asInteger(const JSON& value) {
    constexpr std::uint64_t largest = std::numeric_limits<std::int64_t>::max();
    if (value.is_number_integer() && (!value.is_number_unsigned() || value.get<std::uint64_t>() <= largest))
        return value.get<std::int64_t>();
    // Left for this path are floating-point values such as 5.0, unsigned ones above the largest
    // signed integer, and values that are no numbers, for which asNumber throws.
    const double number = asNumber(value);
    // The bound is 2^63 itself, since the largest signed integer has no exact double and would
    // round up to it.
    if (number != std::trunc(number) || std::abs(number) >= 0x1p63)
        throw DecodingError("Expected an integer but found " + shortestDecimal(number));
    return roundedToInteger(number);
}

Date asDate(const JSON& value) {
    return dateFromReferenceSeconds(asNumber(value));
}

} // namespace kelvra
