#include "platform/common/PropertyList.h"

#include "support/DecodingError.h"
#include "support/Numbers.h"
#include "support/Text.h"

#include <fmt/core.h>

namespace kelvra {

namespace {

constexpr int deepestNesting = 32;

[[noreturn]] void fail(std::string_view reason) {
    throw DecodingError(fmt::format("Not a property list: {}", reason));
}

std::string unescaped(std::string_view escaped) {
    // The ampersand comes last, so that what it gives is not taken for another entity.
    constexpr std::pair<std::string_view, std::string_view> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    std::string text(escaped);
    for (const auto& [entity, character] : entities)
        text = replacingAll(text, entity, character);
    return text;
}

template <class T>
Property number(std::string_view text) {
    const auto value = parseNumber<T>(trimmed(text));
    if (!value)
        fail(fmt::format("{} is not a number", quotedText(text)));
    return *value;
}

class Parser final {
public:
    explicit Parser(std::string_view xml) : rest_(xml) {}

    PropertyDictionary document() {
        expect("plist");
        PropertyDictionary root = dictionary(expect("dict"), 0);
        expect("/plist");
        return root;
    }

private:
    struct Tag {
        /// Starts with a slash for a closing tag.
        std::string_view name;
        bool isEmpty = false;
    };

    std::string_view takeThrough(std::string_view end) {
        const std::size_t length = rest_.find(end);
        if (length == std::string_view::npos)
            fail("it ends early");
        const std::string_view taken = rest_.substr(0, length);
        rest_.remove_prefix(length + end.size());
        return taken;
    }

    /// Passes over declarations and comments.
    Tag nextTag() {
        for (;;) {
            if (!trimmed(takeThrough("<")).empty())
                fail("text stands outside a value");
            const bool isMarkup = rest_.starts_with('!') || rest_.starts_with('?');
            const std::string_view tag = takeThrough(rest_.starts_with("!--") ? "-->" : ">");
            if (!isMarkup)
                return {tag.substr(0, tag.find_first_of(" \t\r\n/", 1)), tag.ends_with('/')};
        }
    }

    Tag expect(std::string_view name) {
        const Tag tag = nextTag();
        if (tag.name != name)
            fail(fmt::format("<{}> is missing", name));
        return tag;
    }

    std::string text(Tag opening) {
        return opening.isEmpty ? "" : unescaped(takeThrough(fmt::format("</{}>", opening.name)));
    }

    PropertyDictionary dictionary(Tag opening, int depth) {
        PropertyDictionary entries;
        if (opening.isEmpty)
            return entries;
        for (Tag tag = nextTag(); tag.name != "/dict"; tag = nextTag()) {
            if (tag.name != "key")
                fail("<key> is missing");
            const std::string key = text(tag);
            if (auto entry = value(nextTag(), depth + 1))
                entries.insert_or_assign(key, std::move(*entry));
        }
        return entries;
    }

    void skipArray(Tag opening, int depth) {
        if (opening.isEmpty)
            return;
        for (Tag tag = nextTag(); tag.name != "/array"; tag = nextTag())
            value(tag, depth + 1);
    }

    std::optional<Property> value(Tag tag, int depth) {
        if (depth > deepestNesting)
            fail("it is nested too deeply");
        if (tag.name == "dict")
            return dictionary(tag, depth);
        if (tag.name == "array") {
            skipArray(tag, depth);
            return std::nullopt;
        }
        const std::string content = text(tag);
        if (tag.name == "string")
            return content;
        if (tag.name == "true" || tag.name == "false")
            return tag.name == "true";
        if (tag.name == "integer")
            return number<std::int64_t>(content);
        if (tag.name == "real")
            return number<double>(content);
        if (tag.name != "data" && tag.name != "date")
            fail(fmt::format("<{}> is no value", tag.name));
        return std::nullopt;
    }

    std::string_view rest_;
};

} // namespace

PropertyDictionary parsePropertyList(std::string_view xml) {
    return Parser(xml).document();
}

std::optional<PropertyDictionary> readPropertyList(const Path& file) {
    try {
        return parsePropertyList(readFile(file).value_or(""));
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

} // namespace kelvra
