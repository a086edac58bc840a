// Any bytes as MARVENT's JSON: the reader's promises hold, the records it read come back unchanged
// through JSON, and text that the quick reader takes as plain gives the events nlohmann-json gives.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/json_plain.h"
#include "formats/json_quiz_reader.h"
#include "tests/fuzz/import_checks.h"

namespace {

// Every event written down, the strings in full.
struct Events : marvent::PlainJsonSax {
    std::string log;
    bool put(char kind, std::string_view v = {}) {
        log.append(1, kind).append(std::to_string(v.size())).append(":").append(v);
        return true;
    }
    bool null() override { return put('n'); }
    bool boolean(bool v) override { return put(v ? 't' : 'f'); }
    bool number_integer(number_integer_t v) override { return put('i', std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return put('u', std::to_string(v)); }
    bool number_float(number_float_t, const string_t& s) override { return put('d', s); }
    bool string(string_t& v) override { return put('s', v); }
    bool binary(binary_t&) override { return put('b'); }
    bool start_object(std::size_t) override { return put('{'); }
    bool key(string_t& k) override { return put('k', k); }
    bool end_object() override { return put('}'); }
    bool start_array(std::size_t) override { return put('['); }
    bool end_array() override { return put(']'); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace marvent;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ImportedInput in = readJsonQuiz(bytes);
    fuzz::checkLossless(fuzz::checkImport(in, bytes));
    if (isPlainJson(bytes)) {
        Events quick, library;
        std::size_t at = 0;
        if (!parsePlainJson(bytes, quick, at) ||
            !nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &library) || quick.log != library.log)
            std::abort();
    }
    return 0;
}
