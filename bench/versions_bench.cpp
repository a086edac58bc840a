// marvent versions 99 of a 200-question file as text, against the floor measured in the same run: the same
// 199 files' bytes written with one buffered write each, synced, renamed into place and the directory
// synced, as every output file is written. Run on the temporary directory's disk and on a memory file
// system (/dev/shm), where the syncs cost next to nothing and the command's own work shows. With --pdf, the
// time per version.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "quiz/quiz_codec.h"

namespace marvent {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The benchmark names carry this 200 by hand, so a change here has to be made in them too.
constexpr int kQuestions = 200;

// Every field comes from the loop counter and nothing is random, so both benchmarks read the same
// questions on each run.
std::string quizBytes() {
    Quiz quiz = decodeQuiz("");
    for (int i = 1; i <= kQuestions; ++i) {
        Question q;
        q.setLine(1, "Question " + std::to_string(i) + ": which of these statements about the topic holds?");
        q.setLine(2, "A. The first statement, somewhat long so that the line is filled like a real one");
        q.setLine(3, "B. The second statement");
        q.setLine(4, "C. The third statement, which goes on");
        q.setLine(5, "   over a second line");
        q.setLine(6, "D. All of the above");
        // The letters go round the four choices set above: question 1 gets B, 3 gets D, 4 gets A.
        // No answer names a choice the question lacks.
        q.answer = std::string(1, static_cast<char>('A' + i % 4));
        q.masterNumber = static_cast<std::int16_t>(i);
        quiz.questions.push_back(q);
    }
    return encodeQuiz(quiz);
}

// One output of the command, held in memory so that no reading falls inside the floor's timing.
struct OutputFile {
    std::string name, bytes;
};

// The floor: each file written as a whole file is, with nothing else.
double floorSeconds(const fs::path& dir, const std::vector<OutputFile>& outputs) {
    // The directory is opened before the clock starts and stays open for all files: syncing its
    // descriptor is what makes each rename lasting.
    const int directory = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (directory < 0) std::abort();
    const auto start = Clock::now();
    for (const OutputFile& o : outputs) {
        // The temporary lies beside its target, so the rename stays within one file system. From
        // the second pass on the target is already there and is replaced.
        const fs::path target = dir / o.name, temporary = dir / (o.name + ".new");
        std::FILE* f = std::fopen(temporary.c_str(), "wb");
        // The order matters: fflush hands the buffered bytes to the system and only then can fsync
        // put them on the disk. Any failure aborts, as a floor from incomplete writes would be a
        // meaningless number.
        if (!f || std::fwrite(o.bytes.data(), 1, o.bytes.size(), f) != o.bytes.size() ||
            std::fflush(f) != 0 || ::fsync(fileno(f)) != 0 || std::fclose(f) != 0)
            std::abort();
        // One directory sync for each file, not one at the end: this cost per file is part of the
        // floor.
        if (std::rename(temporary.c_str(), target.c_str()) != 0 || ::fsync(directory) != 0) std::abort();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ::close(directory);
    return seconds;
}

// Runs the command once untimed to learn its files, then lets each pass time the floor and the
// command one after the other. Only the command's time is reported as the benchmark's; the floor
// appears in the counters.
void BM_Versions99Of200(benchmark::State& state) {
    const bool shuffleChoices = state.range(0) != 0;
    const bool memory = state.range(1) != 0;
    const fs::path base = memory ? fs::path("/dev/shm") : fs::temp_directory_path();
    if (!fs::is_directory(base)) {
        state.SkipWithError("no such directory");
        return;
    }
    // mkdtemp replaces the six X's in place, so it needs a writable string, which afterwards holds
    // the new directory's name.
    std::string pattern = (base / "marvent-versions-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const fs::path dir = pattern;
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the command opens it.
    std::ofstream(dir / "QUIZ.DAT", std::ios::binary) << quizBytes();
    const fs::path out = dir / "out", floorDir = dir / "floor";
    // Only the floor's directory is made here; `out` is left to the command.
    fs::create_directory(floorDir);

    auto files = openWorkingDirectory(dir.string());
    // The seed is fixed, so every timed run is asked for the same versions as the first one, whose
    // files the floor writes.
    std::vector<std::string> args = {"marvent",      "versions", "99",        "--seed",   "1",
                                     "--output-dir", "out",      "--subject", "BENCHMARK"};
    if (shuffleChoices) args.push_back("--shuffle-choices");
    std::vector<const char*> argv;
    // These pointers lead into the strings of `args`, so nothing may be added to it from here on:
    // a reallocation would leave them dangling.
    for (const std::string& a : args) argv.push_back(a.c_str());
    const auto versions = [&] {
        // New streams for each run, so that no output piles up from one run to the next.
        std::istringstream in;
        std::ostringstream sink, err;
        CommandContext context{in, sink, err, *files};
        if (runCommand(static_cast<int>(argv.size()), argv.data(), context) != 0) {
            std::fputs(err.str().c_str(), stderr);
            std::abort();
        }
    };

    // The untimed run: without it there would be no files for the floor to copy.
    versions();
    std::vector<OutputFile> outputs;
    std::uintmax_t bytes = 0;
    for (const auto& e : fs::directory_iterator(out)) {
        std::ifstream in(e.path(), std::ios::binary);
        outputs.push_back(
            {e.path().filename().string(), std::string(std::istreambuf_iterator<char>(in), {})});
        bytes += outputs.back().bytes.size();
    }
    // The command writes KEYS.CSV last; so does the floor.
    std::sort(outputs.begin(), outputs.end(), [](const OutputFile& a, const OutputFile& b) {
        // False sorts before true, so a name other than KEYS.CSV always precedes it, even one such
        // as Z.TXT; two other names compare as text. The directory iterator promises no order of
        // its own.
        return (a.name == "KEYS.CSV") < (b.name == "KEYS.CSV") ||
               ((a.name == "KEYS.CSV") == (b.name == "KEYS.CSV") && a.name < b.name);
    });

    double commandTotal = 0, floorTotal = 0;
    for (auto _ : state) {
        // Floor and command alternate within each pass, so a disk that slows down or speeds up
        // during the run affects both sums.
        floorTotal += floorSeconds(floorDir, outputs);
        const auto start = Clock::now();
        versions();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // With manual time only this value counts, which keeps the floor's part of the pass out of
        // the result.
        state.SetIterationTime(seconds);
        commandTotal += seconds;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["files"] = static_cast<double>(outputs.size());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["versions_ms"] = commandTotal / n * 1000;
    state.counters["floor_ms"] = floorTotal / n * 1000;
    // Both totals cover the same passes, so their number cancels out: 600 ms against 400 ms gives
    // 1.5.
    state.counters["ratio"] = commandTotal / floorTotal;
    fs::remove_all(dir);
}
// Arguments: choices shuffled (0 or 1), on the memory file system (0 or 1).
BENCHMARK(BM_Versions99Of200)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"shuffle_choices", "shm"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// 99 versions as PDFs (a test and a key each) in the temporary directory: the time per version.
void BM_Versions99Of200Pdf(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "marvent-versions-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const fs::path dir = pattern;
    std::ofstream(dir / "QUIZ.DAT", std::ios::binary) << quizBytes();
    auto files = openWorkingDirectory(dir.string());
    const std::vector<std::string> args = {"marvent",           "versions", "99",           "--seed", "1",
                                           "--shuffle-choices", "--pdf",    "--output-dir", "out"};
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    double total = 0;
    for (auto _ : state) {
        // The streams are set up before the clock is read, so the time covers the command alone.
        std::istringstream in;
        std::ostringstream sink, err;
        CommandContext context{in, sink, err, *files};
        const auto start = Clock::now();
        if (runCommand(static_cast<int>(argv.size()), argv.data(), context) != 0) {
            std::fputs(err.str().c_str(), stderr);
            std::abort();
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    std::uintmax_t bytes = 0;
    for (const auto& e : fs::directory_iterator(dir / "out")) bytes += e.file_size();
    // For example, 9.9 s over 2 passes is 4.95 s a pass, and over 99 versions 50 ms each.
    state.counters["per_version_ms"] = total / static_cast<double>(state.iterations()) / 99 * 1000;
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    fs::remove_all(dir);
}
// The count of passes is fixed at two, so the library does not search for one by repeated runs.
BENCHMARK(BM_Versions99Of200Pdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace marvent

// Defines main, so it has to stand outside the namespaces.
BENCHMARK_MAIN();
