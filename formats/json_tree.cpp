#include "formats/json_tree.h"

#include <algorithm>
#include <cstring>
#include <memory_resource>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "formats/input_text.h"
#include "formats/json_plain.h"

namespace marvent {

const JsonValue* JsonValue::member(std::string_view key) const {
    // keys and items run in parallel, so the index of a name is that of its value; a value that is
    // no object has no keys and gives null.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return &items[i];
    return nullptr;
}

namespace {

// Finds, one after another, where each token that starts a value or names a member begins, in the order
// of the text: the order in which the parser reports them. Only valid JSON is walked through in full.
class TokenStarts {
  public:
    explicit TokenStarts(std::string_view text) : t_(text) {}

    // Behind the token found last: a string's closing quote.
    std::size_t end() const { return i_; }

    std::size_t next() {
        const char* p = t_.data();
        const std::size_t n = t_.size();
        while (i_ < n) {
            const char c = p[i_];
            if (c == '"') {
                const std::size_t start = i_++;
                // The closing quote: the first one behind an even number of backslashes.
                for (;;) {
                    const void* q = std::memchr(p + i_, '"', n - i_);
                    if (!q) {
                        i_ = n;
                        break;
                    }
                    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(q) - p);
                    std::size_t backslashes = 0;
                    while (at - backslashes > i_ && p[at - backslashes - 1] == '\\') ++backslashes;
                    i_ = at + 1;
                    if (backslashes % 2 == 0) break;
                }
                return start;
            }
            if (c == '{' || c == '[') return i_++;
            if (c == ',' || c == ':' || c == ']' || c == '}' || c == ' ' || c == '\t' || c == '\n' ||
                c == '\r') {
                ++i_;
                continue;
            }
            const std::size_t start = i_;
            while (i_ < n && p[i_] != ',' && p[i_] != ':' && p[i_] != ']' && p[i_] != '}' && p[i_] != ' ' &&
                   p[i_] != '\t' && p[i_] != '\n' && p[i_] != '\r')
                ++i_;
            return start;
        }
        return 0;
    }

  private:
    std::string_view t_;
    std::size_t i_ = 0;
};

class TreeBuilder : public PlainJsonSax {
  public:
    TreeBuilder(std::string_view text, JsonFault& fault, std::string_view streamed,
                const std::function<bool(JsonValue&&)>& onItem)
        : offsets_(text), fault_(fault), streamed_(streamed), onItem_(onItem) {}

    std::optional<JsonValue> root;
    // Whether the handler turned an event down (a fault or onItem's stop), rather than the parser the text.
    bool refused = false;
    // The items of the streamed array handed to onItem so far; so many first ones are passed over.
    std::size_t handed = 0;
    std::size_t passOver = 0;
    // Set by a parser that tells where each value and member name begins, in place of finding it again.
    bool givenOffsets = false;
    std::size_t givenOffset = 0;
    std::size_t givenEnd = 0;  // behind the string handed last

    bool null() override { return add(JsonValue::Kind::Null); }
    bool boolean(bool v) override {
        return add(JsonValue::Kind::Boolean, [&](JsonValue& j) { j.boolean = v; });
    }
    bool number_integer(number_integer_t v) override {
        return add(JsonValue::Kind::Integer, [&](JsonValue& j) {
            j.integer = v;
            j.number = static_cast<double>(v);
        });
    }
    bool number_unsigned(number_unsigned_t v) override {
        return add(JsonValue::Kind::Integer, [&](JsonValue& j) {
            j.integerFits = v <= static_cast<std::uint64_t>(INT64_MAX);
            j.integer = j.integerFits ? static_cast<std::int64_t>(v) : INT64_MAX;
            j.number = static_cast<double>(v);
        });
    }
    bool number_float(number_float_t v, const string_t&) override {
        return add(JsonValue::Kind::Float, [&](JsonValue& j) { j.number = v; });
    }
    bool string(string_t& v) override { return plainString(v); }
    bool plainString(std::string_view v) override {
        return add(JsonValue::Kind::String, [&](JsonValue& j) {
            j.text.assign(v);
            j.end = givenOffsets ? givenEnd : offsets_.end();
        });
    }
    bool binary(binary_t&) override { return add(JsonValue::Kind::Null); }
    bool start_object(std::size_t) override {
        if (!add(JsonValue::Kind::Object)) return false;
        reserveRoom(*current_);
        current_->keys.reserve(kRoom);
        current_->keyOffsets.reserve(kRoom);
        stack_.push_back(current_);
        return true;
    }
    bool key(string_t& k) override {
        JsonValue& object = *stack_.back();
        const std::size_t at = next();
        // A few members are compared one by one; many are looked up in a set, so that an object of a
        // million members is read in linear time.
        bool twice = false;
        if (object.keys.size() < kFewMembers) {
            twice = std::any_of(object.keys.begin(), object.keys.end(),
                                [&](const std::pmr::string& name) { return std::string_view(name) == k; });
        } else {
            std::unordered_set<std::string>& names = names_[stack_.size() - 1];
            if (names.empty())
                for (const std::pmr::string& name : object.keys) names.emplace(std::string_view(name));
            twice = !names.insert(k).second;
        }
        if (twice) {
            fault_ = {at, "the member \"" + k + "\" is named twice"};
            return refuse();
        }
        object.keys.emplace_back(std::string_view(k));
        object.keyOffsets.push_back(at);
        return true;
    }
    bool end_object() override {
        names_[stack_.size() - 1].clear();
        stack_.pop_back();
        return handOver();
    }
    bool start_array(std::size_t) override {
        const bool streamed = onItem_ && stack_.size() == 1 && stack_[0]->isObject() &&
                              !stack_[0]->keys.empty() && stack_[0]->keys.back() == streamed_;
        if (!add(JsonValue::Kind::Array)) return false;
        reserveRoom(*current_);
        stack_.push_back(current_);
        if (streamed) streaming_ = current_;
        return true;
    }
    bool end_array() override {
        const JsonValue* closed = stack_.back();
        stack_.pop_back();
        if (closed != streaming_) return handOver();
        streaming_ = nullptr;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        std::string message = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." told at its
        // place: the part behind the place is the message.
        if (const auto colon = message.find(": "); colon != std::string::npos) message.erase(0, colon + 2);
        fault_ = {position > 0 ? position - 1 : 0, "not valid JSON: " + message};
        return false;
    }

  private:
    // A question has eight members and eight lines: lists made with room for that are not grown (and
    // their values moved) again and again as a long list of questions is read.
    static constexpr std::size_t kRoom = 8;
    static void reserveRoom(JsonValue& v) { v.items.reserve(kRoom); }
    static constexpr std::size_t kFewMembers = 16;

    bool refuse() {
        refused = true;
        return false;
    }

    std::size_t next() { return givenOffsets ? givenOffset : offsets_.next(); }

    // An item of the streamed array that is whole goes to onItem, and its storage is taken for the next;
    // false when it wants no more.
    bool handOver() {
        if (!streaming_ || stack_.empty() || stack_.back() != streaming_ || !item_) return true;
        const bool more = handed++ < passOver || onItem_(std::move(*item_));
        item_.reset();
        arena_.release();
        return more || refuse();
    }

    template <typename Fill = void (*)(JsonValue&)>
    bool add(
        JsonValue::Kind kind, Fill fill = [](JsonValue&) {}) {
        const std::size_t offset = next();
        const bool opens = kind == JsonValue::Kind::Object || kind == JsonValue::Kind::Array;
        if (opens && stack_.size() >= static_cast<std::size_t>(kMostNesting)) {
            fault_ = {offset, nestingMessage()};
            return refuse();
        }
        if (opens && names_.size() <= stack_.size()) names_.resize(stack_.size() + 1);
        // Made in its place, not moved there: an item of the streamed array in the arena, a value within a
        // container with the container's storage.
        JsonValue& v = stack_.empty()                ? root.emplace()
                       : stack_.back() == streaming_ ? item_.emplace(JsonValue::Allocator(&arena_))
                                                     : stack_.back()->items.emplace_back(JsonValue::Allocator(
                                                           stack_.back()->items.get_allocator()));
        v.kind = kind;
        v.offset = offset;
        fill(v);
        current_ = &v;
        return stack_.empty() || opens || handOver();
    }

    TokenStarts offsets_;
    JsonFault& fault_;
    std::vector<std::unordered_set<std::string>> names_;  // of each open object with many members
    std::vector<JsonValue*> stack_;
    JsonValue* current_ = nullptr;
    std::string_view streamed_;
    const std::function<bool(JsonValue&&)>& onItem_;
    JsonValue* streaming_ = nullptr;
    // The item of the streamed array being read, in storage that is used again for each item: a question
    // costs no allocation (a large item takes more storage, given back when it is handed over).
    static constexpr std::size_t kArenaBytes = 64 * 1024;
    std::vector<std::byte> arenaBytes_ = std::vector<std::byte>(kArenaBytes);
    std::pmr::monotonic_buffer_resource arena_{arenaBytes_.data(), arenaBytes_.size()};
    std::optional<JsonValue> item_;  // made after the arena, so gone before it
};

}  // namespace

std::optional<JsonValue> parseJson(std::string_view text, JsonFault& fault, std::string_view streamed,
                                   const std::function<bool(JsonValue&&)>& onItem) {
    // Plain text is read by the quick reader. Where it meets text that is not plain, the text is read again
    // by nlohmann-json, whose events up to there are the same: the items already handed over are passed
    // over, so each is handed over once, and a fault is told in nlohmann-json's words at its place.
    TreeBuilder quick(text, fault, streamed, onItem);
    quick.givenOffsets = true;
    if (parsePlainJson(text, quick, quick.givenOffset, &quick.givenEnd)) return std::move(quick.root);
    if (quick.refused) return std::nullopt;
    TreeBuilder builder(text, fault, streamed, onItem);
    builder.passOver = quick.handed;
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
    return std::move(builder.root);
}

}  // namespace marvent
