// A quick reader for plain JSON, the common case, giving a SAX handler the very events nlohmann-json's
// parser gives (its lexer reads a byte at a time and keeps every token twice). Plain: no byte-order mark,
// strings of well-formed UTF-8 whose escapes are the short ones or a \u outside the surrogates, numbers
// that are integers of at most 18 digits, containers at most kMostNesting deep. Any other text, every
// faulty one among them, is left to nlohmann-json, so that a fault is told in its words at its place.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace marvent {

using JsonSax = nlohmann::json_sax<nlohmann::json>;

// A handler that may take a string without an escape as the text's own bytes, which outlive the parse.
struct PlainJsonSax : JsonSax {
    virtual bool plainString(std::string_view v) {
        string_t s(v);
        return string(s);
    }
};

// Whether `text` is plain JSON as above.
bool isPlainJson(std::string_view text);

// The events of plain `text` handed to `sax`, `at` set before each to the offset where its value or member
// name begins, and `stringEnd` (when given) before each string value to the offset behind its closing
// quote; false as soon as the handler returns false.
bool parsePlainJson(std::string_view text, PlainJsonSax& sax, std::size_t& at,
                    std::size_t* stringEnd = nullptr);

}  // namespace marvent
