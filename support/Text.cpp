#include "support/Text.h"

#include "support/Numbers.h"

#include <fmt/core.h>

#include <algorithm>

namespace kelvra {

namespace {

constexpr ClosedRange<int> continuationBytes{0x80, 0xBF};

/// What a lead byte announces. The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
struct Sequence {
    std::size_t length = 0;
    ClosedRange<int> secondByte = continuationBytes;
};

Sequence sequenceLedBy(unsigned char lead) {
    if (lead < 0x80)
        return {1};
    if (lead < 0xC2 || lead > 0xF4)
        return {};
    if (lead < 0xE0)
        return {2};
    if (lead < 0xF0)
        return {3, {lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF}};
    return {4, {lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF}};
}

} // namespace

std::string validUTF8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const Sequence sequence = sequenceLedBy(bytes.front());
        std::size_t length = 1;
        while (
            length < std::min(sequence.length, bytes.size()) &&
            (length == 1 ? sequence.secondByte : continuationBytes).contains(static_cast<unsigned char>(bytes[length])))
            ++length;
        text += length == sequence.length ? bytes.substr(0, length) : "\uFFFD";
        bytes.remove_prefix(length);
    }
    return text;
}

std::size_t characterCount(std::string_view text) {
    return std::ranges::count_if(text, [](unsigned char byte) { return !continuationBytes.contains(byte); });
}

std::string_view trimmed(std::string_view text, std::string_view characters) {
    const std::size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t end = 0; (end = text.find(separator)) != std::string_view::npos; text.remove_prefix(end + 1))
        pieces.push_back(text.substr(0, end));
    pieces.push_back(text);
    return pieces;
}

std::string replacingAll(std::string_view text, std::string_view pattern, std::string_view replacement) {
    std::string result;
    for (std::size_t found = 0; !pattern.empty() && (found = text.find(pattern)) != std::string_view::npos;) {
        result.append(text.substr(0, found)).append(replacement);
        text.remove_prefix(found + pattern.size());
    }
    return result.append(text);
}

std::string asciiLowercased(std::string_view text) {
    std::string result(text);
    for (char& character : result)
        if (character >= 'A' && character <= 'Z')
            character += 'a' - 'A';
    return result;
}

std::string quotedText(std::string_view text) {
    std::string result = "\"";
    for (const char character : text) {
        switch (character) {
        case '"': result += "\\\""; break;
        case '\\': result += "\\\\"; break;
        case '\n': result += "\\n"; break;
        case '\r': result += "\\r"; break;
        case '\t': result += "\\t"; break;
        default:
            if (const auto byte = static_cast<unsigned char>(character); byte < 0x20 || byte == 0x7F)
                result += fmt::format("\\u{{{:02X}}}", byte);
            else
                result += character;
        }
    }
    return result + '"';
}

} // namespace kelvra
