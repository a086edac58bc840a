// JSON read into a tree whose every value knows where it begins in the text, so that a fault in a value
// is told at its place. Parsed by nlohmann-json.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marvent {

// The values of a streamed item (see parseJson) are made in storage used again for the next item; every
// other value's on the heap.
struct JsonValue {
    using Allocator = std::pmr::polymorphic_allocator<std::byte>;
    enum class Kind { Null, Boolean, Integer, Float, String, Array, Object };
    Kind kind = Kind::Null;
    std::size_t offset = 0;  // of its first byte in the text
    std::size_t end = 0;     // of a string: behind its closing quote
    bool boolean = false;
    bool integerFits = true;  // false for an integer beyond 64 bits
    std::int64_t integer = 0;
    double number = 0;
    std::pmr::string text;                    // a string's value
    std::pmr::vector<JsonValue> items;        // an array's values, an object's member values
    std::pmr::vector<std::pmr::string> keys;  // an object's member names, one per item
    std::pmr::vector<std::size_t> keyOffsets;

    JsonValue() = default;
    explicit JsonValue(const Allocator& a) : text(a), items(a), keys(a), keyOffsets(a) {}

    const JsonValue* member(std::string_view key) const;
    bool isObject() const { return kind == Kind::Object; }
};

struct JsonFault {
    std::size_t offset = 0;
    std::string message;
};

// The value of `text`; nothing, with the fault, when it is not JSON, an object names a member twice or
// values are nested more than kMostNesting deep (so that no walk over the tree goes deeper than that).
// When the top value is an object, each item of its array member `streamed` is handed to `onItem` as soon
// as it is whole, and that array is left empty: a long list is read without holding all of it. When
// `onItem` returns false the text is read no further: nothing is returned and the fault is empty.
std::optional<JsonValue> parseJson(std::string_view text, JsonFault& fault, std::string_view streamed = {},
                                   const std::function<bool(JsonValue&&)>& onItem = {});

}  // namespace marvent
