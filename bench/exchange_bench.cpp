// Export and import of 1,000, 8,000 and 32,765 questions (the most the file holds) in every exchange format,
// each beside its floor measured in the same run: the input read whole with one read and the output bytes
// written once through the same whole-file write as the command (a new file beside the old, synced,
// renamed, the directory synced), with no parsing or formatting. Reports per format and size the command's
// time, the floor's and their ratio; the times per question over the sizes show that the work is linear.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/input_file.h"
#include "commands/output_file.h"
#include "quiz/append.h"
#include "quiz/quiz_codec.h"
#include "quizfile/file_system.h"

namespace marvent {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A question as teachers write them: two lines of stem, four choices, a letter of the code page beyond ASCII.
Question sampleQuestion(int n) {
    Question q;
    q.setLine(1, "Question " + std::to_string(n) + ": which of these statements about the caf\x82 on the");
    q.setLine(2, "corner of the square is true, as the town's records show it?");
    q.setLine(3, "A. It opened in the year that the railway came");
    q.setLine(4, "B. It has always served breakfast");
    q.setLine(5, "C. Its owner was born in the house next door");
    q.setLine(6, "D. None of the above");
    q.answer = std::string(1, static_cast<char>('A' + n % 4));
    return q;
}

std::string quizFile(int questions) {
    Quiz quiz = decodeQuiz("");
    std::vector<Question> added;
    added.reserve(static_cast<std::size_t>(questions));
    for (int n = 1; n <= questions; ++n) added.push_back(sampleQuestion(n));
    appendToQuiz(quiz, added);
    return encodeQuiz(quiz);
}

struct Dir {
    Dir() {
        std::string pattern = (fs::temp_directory_path() / "marvent-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
        files = openWorkingDirectory(path.string());
    }
    ~Dir() {
        files.reset();
        fs::remove_all(path);
    }
    int run(const std::vector<std::string>& args) {
        std::vector<const char*> argv = {"marvent"};
        for (const std::string& a : args) argv.push_back(a.c_str());
        std::istringstream in;
        std::ostringstream out, err;
        CommandContext context{in, out, err, *files};
        const int status = runCommand(static_cast<int>(argv.size()), argv.data(), context);
        if (status != 0) {
            std::fprintf(stderr, "%s", err.str().c_str());
            std::abort();
        }
        return status;
    }
    // The floor: `input` read whole, `bytes` written as `output` as the commands write a whole file.
    void floor(const std::string& input, const std::string& output, const std::string& bytes) {
        std::istringstream in;
        std::ostringstream out, err;
        CommandContext context{in, out, err, *files};
        Diagnostics diagnostics(err);
        ExitStatus status;
        const auto read = readInputFile(context, diagnostics, input, status);
        benchmark::DoNotOptimize(read);
        if (!read || writeOutputFile(context, diagnostics, output, bytes) != ExitStatus::Done) std::abort();
    }
    std::string read(const std::string& name) const {
        std::ifstream f(path / name, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    fs::path path;
    std::unique_ptr<FileSystem> files;
};

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void report(benchmark::State& state, double command, double floor) {
    const double n = static_cast<double>(state.iterations());
    state.counters["command_ms"] = command / n * 1000;
    state.counters["floor_ms"] = floor / n * 1000;
    state.counters["ratio"] = command / floor;
    state.counters["us_per_question"] = command / n * 1e6 / static_cast<double>(state.range(0));
}

// args: the format and its options after "export FORMAT".
void BM_Export(benchmark::State& state, std::vector<std::string> format) {
    Dir d;
    const std::string file = quizFile(static_cast<int>(state.range(0)));
    std::ofstream(d.path / "QUIZ.DAT", std::ios::binary) << file;
    std::vector<std::string> args = {"export"};
    args.insert(args.end(), format.begin(), format.end());
    args.insert(args.end(), {"-o", "out"});
    d.run(args);
    const std::string output = d.read("out");
    double command = 0, floor = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        d.floor("QUIZ.DAT", "out", output);
        floor += seconds(start);
        start = Clock::now();
        d.run(args);
        const double s = seconds(start);
        command += s;
        state.SetIterationTime(s);
    }
    report(state, command, floor);
    state.counters["output_MB"] = static_cast<double>(output.size()) / 1e6;
}

void BM_Import(benchmark::State& state, std::vector<std::string> format) {
    Dir d;
    const std::string file = quizFile(static_cast<int>(state.range(0)));
    std::ofstream(d.path / "QUIZ.DAT", std::ios::binary) << file;
    std::vector<std::string> exportArgs = {"export"};
    exportArgs.insert(exportArgs.end(), format.begin(), format.end());
    exportArgs.insert(exportArgs.end(), {"-o", "in"});
    d.run(exportArgs);
    const std::vector<std::string> args = {"import", format[0], "in", "--replace"};
    d.run(args);
    const std::string stored = d.read("QUIZ.DAT");
    double command = 0, floor = 0;
    for (auto _ : state) {
        fs::remove(d.path / "QUIZ.DAT");
        auto start = Clock::now();
        d.floor("in", "QUIZ.DAT", stored);
        floor += seconds(start);
        fs::remove(d.path / "QUIZ.DAT");
        start = Clock::now();
        d.run(args);
        const double s = seconds(start);
        command += s;
        state.SetIterationTime(s);
    }
    report(state, command, floor);
    state.counters["input_MB"] = static_cast<double>(fs::file_size(d.path / "in")) / 1e6;
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(8000)->Arg(32765)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
}

BENCHMARK_CAPTURE(BM_Export, gift, {"gift"})->Apply(sizes);
BENCHMARK_CAPTURE(BM_Export, aiken, {"aiken"})->Apply(sizes);
BENCHMARK_CAPTURE(BM_Export, moodle_xml, {"moodle-xml"})->Apply(sizes);
BENCHMARK_CAPTURE(BM_Export, csv, {"csv"})->Apply(sizes);
BENCHMARK_CAPTURE(BM_Export, csv_choices, {"csv", "--layout", "choices"})->Apply(sizes);
BENCHMARK_CAPTURE(BM_Export, json, {"json"})->Apply(sizes);
BENCHMARK_CAPTURE(BM_Import, gift, {"gift"})->Apply(sizes);
BENCHMARK_CAPTURE(BM_Import, aiken, {"aiken"})->Apply(sizes);
BENCHMARK_CAPTURE(BM_Import, moodle_xml, {"moodle-xml"})->Apply(sizes);
BENCHMARK_CAPTURE(BM_Import, csv, {"csv"})->Apply(sizes);
BENCHMARK_CAPTURE(BM_Import, csv_choices, {"csv", "--layout", "choices"})->Apply(sizes);
BENCHMARK_CAPTURE(BM_Import, json, {"json"})->Apply(sizes);

}  // namespace
}  // namespace marvent

BENCHMARK_MAIN();
