// Checking the largest file the format allows (32,765 questions, about 21 MB) against the floor measured
// in the same run: the same file read once with one buffered read. Also the question file opened and
// decoded into questions, as the other commands open it, for comparison; and a file of nothing but
// duplicates at two sizes, whose time per question stays flat when the duplicate search is not quadratic.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "commands/check.h"
#include "commands/diagnostics.h"
#include "commands/question_file.h"
#include "quizfile/file_system.h"
#include "quizfile/record_layout.h"

namespace marvent {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// QUIZ.DAT with `questions` questions of four choices each; all with one text when `same`.
void writeFile(const fs::path& path, int questions, bool same) {
    // A file that cannot be opened ends the process here, since a benchmark on a missing or
    // partial file would report meaningless times.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    RecordBuffer r;
    // One buffer serves all the records, so it starts as blanks and holds no indeterminate bytes
    // when the first record is encoded.
    r.fill(' ');
    // The header is record 1 and the questions follow from record 2, so the end record is number
    // questions + 2. For 32,765 questions that is 32767, the largest value a 16-bit integer holds,
    // which is what limits the file.
    encodeHeader({static_cast<std::int16_t>(questions + 2), "     ", 0, "", 0}, r);
    std::fwrite(r.data(), 1, r.size(), f);
    for (int n = 1; n <= questions; ++n) {
        WorkingSet w;
        const std::string number = same ? "" : " " + std::to_string(n);
        w.line1 = "Which of these numbers is the one that question" + number + " asks for?";
        w.line2 = "Think about it carefully before you answer.";
        w.line3 = "A. The first number" + number;
        w.line4 = "B. The second number, which is longer";
        w.line5 = "C. The third number";
        w.line6 = "D. None of the above";
        w.line7 = w.line8 = "";
        // The answer and the master number still vary in a file of duplicates: n = 1, 2, 3, 4
        // gives B, C, D, A.
        w.answer = std::string(1, static_cast<char>('A' + n % 4));
        w.reference = "REF";
        w.masterNumber = encodeTwoByte(static_cast<std::int16_t>(n));
        w.studentAnswer = " ";
        encodeRecord(w, r);
        std::fwrite(r.data(), 1, r.size(), f);
    }
    WorkingSet end;
    end.line1 = "0";
    encodeEndRecord(end, static_cast<std::int16_t>(questions + 3), r);
    std::fwrite(r.data(), 1, r.size(), f);
    std::fclose(f);
}

// The floor: the whole file read with one buffered read.
double floorSeconds(const fs::path& file) {
    // The time covers opening, sizing, allocating and zeroing the buffer as well as the read
    // itself.
    const auto start = Clock::now();
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) std::abort();
    const auto size = static_cast<std::size_t>(fs::file_size(file));
    std::string bytes(size, '\0');
    if (std::fread(bytes.data(), 1, size, in) != size) std::abort();
    std::fclose(in);
    // Without this the compiler could treat the bytes as unused and drop work that the floor is
    // meant to include.
    benchmark::DoNotOptimize(bytes.data());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Times one run of the check alone; the streams are built before the clock starts. The written
// file must pass with status 0 and no messages, or the process aborts, so a failed check is never
// counted as a fast one.
double checkSeconds(FileSystem& files, std::size_t& outputBytes) {
    std::istringstream in;
    std::ostringstream out, err;
    CommandContext context{in, out, err, files};
    const auto start = Clock::now();
    const int status = runCheck(context, CheckOptions{});
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (status != 0 || !err.str().empty()) std::abort();
    outputBytes = out.str().size();
    return seconds;
}

// Times only the opening call. The result is destroyed on return, after the clock has been read,
// so releasing it is not in the figure.
double decodeSeconds(CommandContext& context) {
    Diagnostics diagnostics(context.err);
    ExitStatus status;
    const auto start = Clock::now();
    auto q = openQuestionFile(context, diagnostics, kDefaultQuizFile, LockKind::Shared, WhenMissing::Refuse,
                              status);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!q) std::abort();
    return seconds;
}

struct TempDir {
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "marvent-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, so the path is taken from
        // `pattern` only after the call.
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

// `dir` is declared first and therefore destroyed last, after the file system opened on it. The
// floor, the decoding and the check alternate within each iteration, so all three meet similar
// conditions.
void run(benchmark::State& state, int questions, bool same) {
    TempDir dir;
    writeFile(dir.path / "QUIZ.DAT", questions, same);
    auto files = openWorkingDirectory(dir.path.string());
    std::istringstream in;
    std::ostringstream out, err;
    CommandContext context{in, out, err, *files};
    double checkTotal = 0, floorTotal = 0, decodeTotal = 0;
    std::size_t output = 0;
    for (auto _ : state) {
        floorTotal += floorSeconds(dir.path / "QUIZ.DAT");
        decodeTotal += decodeSeconds(context);
        const double check = checkSeconds(*files, output);
        // Only the check counts as the benchmark's time; this needs UseManualTime at the
        // registration.
        state.SetIterationTime(check);
        checkTotal += check;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["check_ms"] = checkTotal / n * 1000;
    state.counters["floor_ms"] = floorTotal / n * 1000;
    // The iteration count cancels out, so the totals give the same ratio as the means.
    state.counters["ratio"] = checkTotal / floorTotal;
    state.counters["decoded_open_ms"] = decodeTotal / n * 1000;
    // For example, a mean of 0.1 s over 32,765 questions gives about 3.05 microseconds each.
    state.counters["us_per_question"] = checkTotal / n / questions * 1e6;
    state.counters["output_KB"] = static_cast<double>(output) / 1024;
}

void BM_CheckLargestFile(benchmark::State& state) {
    run(state, 32765, false);
}
BENCHMARK(BM_CheckLargestFile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5);

void BM_CheckAllDuplicates(benchmark::State& state) {
    run(state, static_cast<int>(state.range(0)), true);
}
// The second size is about 8 times the first, so a quadratic search would raise us_per_question
// about eightfold.
BENCHMARK(BM_CheckAllDuplicates)
    ->Arg(4096)
    ->Arg(32765)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace marvent

BENCHMARK_MAIN();
