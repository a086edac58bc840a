// The quick reader of plain JSON against nlohmann-json's parser: the same events, and every other text
// left to nlohmann-json.
#include "formats/json_plain.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/json_tree.h"

namespace marvent {
namespace {

// Every event written down, with where the quick reader says it begins.
struct Events : PlainJsonSax {
    std::string log;
    const std::size_t* at = nullptr;
    bool put(const std::string& e) {
        log += e + (at ? "@" + std::to_string(*at) : "") + " ";
        return true;
    }
    bool null() override { return put("null"); }
    bool boolean(bool v) override { return put(v ? "true" : "false"); }
    bool number_integer(number_integer_t v) override { return put("i" + std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return put("u" + std::to_string(v)); }
    bool number_float(number_float_t, const string_t& s) override { return put("f" + s); }
    bool string(string_t& v) override { return put("s[" + v + "]"); }
    bool binary(binary_t&) override { return put("binary"); }
    bool start_object(std::size_t) override { return put("{"); }
    bool key(string_t& k) override { return put("k[" + k + "]"); }
    bool end_object() override { return put("}"); }
    bool start_array(std::size_t) override { return put("["); }
    bool end_array() override { return put("]"); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

std::string withoutPlaces(std::string log) {
    std::string out;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i] != '@') {
            out += log[i];
            continue;
        }
        while (i + 1 < log.size() && log[i + 1] != ' ') ++i;
    }
    return out;
}

// `text` is plain, and the quick reader gives the events of nlohmann-json.
void expectTheLibrarysEvents(const std::string& text) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(isPlainJson(text));
    Events quick, library;
    std::size_t at = 0;
    quick.at = &at;
    ASSERT_TRUE(parsePlainJson(text, quick, at));
    ASSERT_TRUE(nlohmann::json::sax_parse(text, &library));
    EXPECT_EQ(withoutPlaces(quick.log), library.log);
}

TEST(JsonPlain, GivesTheEventsOfNlohmannJson) {
    const std::string deep = std::string(256, '[') + std::string(256, ']');
    for (const std::string& text : {
             std::string(R"({"a": [1, -2, 0, -0, 123456789012345678, -123456789012345678, true, false, null],
               "b": {}, "c": [], "": ""})"),
             std::string(" [ ] \r\n\t"),
             std::string(R"(["\"\\\/\b\f\n\r\t", "\u00e9\u0041\u20AC\u07ff\uFFFF", "é€𝄞ÿ"])"),
             std::string("[\"\\u0000\", \"a\\u0000b\"]"),
             deep,
         })
        expectTheLibrarysEvents(text);
}

// Eight bytes are read at a time: a string's end, an escape, a character beyond ASCII and the end of a run
// of blanks at each place among them.
TEST(JsonPlain, FindsEachByteThatEndsARunWhereverItLies) {
    std::string text = "[";
    for (int n = 0; n < 18; ++n) {
        for (const char* odd : {"\\n", "\\\"", "\xC3\xA9", "\\u00e9", ""}) {
            text += "\"" + std::string(static_cast<std::size_t>(n), 'a') + odd +
                    std::string(static_cast<std::size_t>(17 - n), 'b') + "\",";
            text += std::string(static_cast<std::size_t>(n), ' ') + (n % 3 == 0 ? "\n\t" : "\r\n") +
                    std::string(static_cast<std::size_t>(n % 9), ' ');
        }
    }
    text += "\"\"]";
    expectTheLibrarysEvents(text);
    // Short texts too, whose runs end in their last sixteen bytes.
    for (std::size_t n = 0; n < 18; ++n) {
        const std::string blanks = std::string(n, ' ') + "\t\r\n";
        expectTheLibrarysEvents("[" + blanks.substr(blanks.size() - n) + "\"" + std::string(n, 'a') + "\"]");
        EXPECT_FALSE(isPlainJson("[" + std::string(n, ' ') + "\v1]"));
        EXPECT_FALSE(isPlainJson("\"" + std::string(n, 'a') + "\x1F" + std::string(9, 'b') + "\""));
        EXPECT_FALSE(isPlainJson("\"" + std::string(n, 'a') + "\xFF" + std::string(9, 'b') + "\""));
    }
}

TEST(JsonPlain, TellsWhereEachValueAndNameBegins) {
    Events quick;
    std::size_t at = 0;
    quick.at = &at;
    ASSERT_TRUE(parsePlainJson(R"( {"ab" : [ 12,"x" ,true]})", quick, at));
    EXPECT_EQ(quick.log, "{@1 k[ab]@2 [@9 u12@11 s[x]@14 true@19 ]@19 }@19 ");
}

TEST(JsonPlain, LeavesEveryOtherTextToTheLibrary) {
    for (const std::string& text : {
             std::string("\xEF\xBB\xBF{}"),
             std::string(""),
             std::string("1.5"),
             std::string("1e3"),
             std::string("-"),
             std::string("1234567890123456789"),
             std::string("01"),
             std::string("[1,]"),
             std::string("{\"a\" 1}"),
             std::string("{\"a\":1,}"),
             std::string("[1] x"),
             std::string("tru"),
             std::string("\"\\ud834\\udd1e\""),
             std::string("\"\\u12\""),
             std::string("\"\\x\""),
             std::string("\"a\x01\""),
             std::string("\"\xC0\x80\""),
             std::string("\"\xED\xA0\x80\""),
             std::string("\"\xF4\x90\x80\x80\""),
             std::string("\"\xE2\x82\""),
             std::string("\"open"),
             std::string(257, '[') + std::string(257, ']'),
             std::string("[1] [2]"),
         }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(isPlainJson(text));
    }
}

// A streamed list read by the quick reader until the text proves not plain, then again by nlohmann-json:
// each item is handed over once, in order, at its place, and a fault behind them is told as the library
// tells it.
TEST(JsonPlain, ItemsHandedOverOnceWhereTheTextProvesNotPlain) {
    const struct {
        std::string text;
        std::size_t stopAt;  // the item on which onItem asks for no more; 0 for none
        std::string handed;
        bool whole;
    } cases[] = {
        {R"({"q": [{"a": 1}, {"a": 2}, {"a": 3}]})", 0, "1@7 2@17 3@27 ", true},
        {R"({"q": [{"a": 1}, {"a": 2.5}, {"a": 3}]})", 0, "1@7 2.5@17 3@29 ", true},
        {R"({"q": [{"a": 1}, {"a": 2}, {"a": 3}]} x)", 0, "1@7 2@17 3@27 ", false},
        {R"({"q": [{"a": 1}, {"a": 2}, {"a": 1e0}, x]})", 0, "1@7 2@17 1@27 ", false},
        {R"({"q": [{"a": 1}, {"a": 2}, {"a": 3.5}]})", 2, "1@7 2@17 ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string handed;
        std::size_t items = 0;
        JsonFault fault;
        const auto root = parseJson(c.text, fault, "q", [&](JsonValue&& item) {
            const JsonValue& a = *item.member("a");
            std::string n = std::to_string(a.number);
            n.erase(n.find_last_not_of('0') + 1);
            if (n.back() == '.') n.pop_back();
            handed += n + "@" + std::to_string(item.offset) + " ";
            return ++items != c.stopAt;
        });
        EXPECT_EQ(handed, c.handed);
        EXPECT_EQ(root.has_value(), c.whole);
        if (c.stopAt) {
            EXPECT_EQ(fault.message, "");
        }
        if (!c.whole && !c.stopAt) {
            EXPECT_EQ(fault.offset, c.text.find('x'));
            EXPECT_TRUE(fault.message.starts_with("not valid JSON: syntax error")) << fault.message;
        }
    }
}

}  // namespace
}  // namespace marvent
