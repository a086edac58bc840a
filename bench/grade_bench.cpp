// Grading a class of 10,000 students on a 200-question test (a results file of take, about 4.4 MB) with
// the item analysis, against the floor measured in the same run: the same file read once with one buffered
// read. Reports the times and their ratio, with the memory as one run of the command finds it (fresh
// pages) and, for comparison, with warm memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "commands/commands.h"
#include "quiz/quiz_codec.h"

namespace marvent {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kStudents = 10000, kQuestions = 200;

void writeFiles(const fs::path& dir) {
    std::mt19937_64 random(20);
    Quiz quiz;
    std::string key;
    for (int n = 1; n <= kQuestions; ++n) {
        Question q;
        q.setLine(1, "QUESTION " + std::to_string(n));
        for (int c = 0; c < 5; ++c) q.setLine(2 + c, std::string(1, static_cast<char>('A' + c)) + ". CHOICE");
        key += static_cast<char>('A' + random() % 5);
        q.answer = std::string(1, key.back());
        q.masterNumber = static_cast<std::int16_t>(n);
        quiz.questions.push_back(q);
    }
    std::ofstream(dir / "QUIZ.DAT", std::ios::binary) << encodeQuiz(quiz);
    std::ofstream out(dir / "RESULTS.CSV", std::ios::binary);
    out << "finished,student,version,right,questions";
    for (int n = 1; n <= kQuestions; ++n) out << ',' << n;
    out << "\r\n";
    for (int s = 0; s < kStudents; ++s) {
        const int ability = static_cast<int>(random() % 100);
        std::string row = "2025-03-14T09:26:53+01:00,Student " + std::to_string(s) + ",0,0,200";
        for (int q = 0; q < kQuestions; ++q) {
            const int roll = static_cast<int>(random() % 100);
            row += ',';
            if (roll < 5) continue;  // no answer
            row += roll < 30 + ability / 2 ? key[q] : static_cast<char>('A' + random() % 5);
        }
        out << row << "\r\n";
    }
}

// The floor: the whole responses file in one read into a buffer of its size.
double floorSeconds(const fs::path& path) {
    const auto start = Clock::now();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) std::abort();
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    if (::read(fd, bytes.data(), bytes.size()) != st.st_size) std::abort();
    ::close(fd);
    benchmark::DoNotOptimize(bytes.data());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// marvent grade RESULTS.CSV: the question file and the responses read, graded, analysed, the scores
// written (to memory) and the summary told.
double gradeSeconds(const fs::path& dir, std::size_t& outBytes) {
    auto files = openWorkingDirectory(dir.string());
    std::istringstream in;
    std::ostringstream out, err;
    CommandContext context{in, out, err, *files};
    const char* argv[] = {"marvent", "grade", "RESULTS.CSV"};
    const auto start = Clock::now();
    if (runCommand(3, argv, context) != 0) std::abort();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    outBytes = out.str().size();
    return seconds;
}

void measure(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "marvent-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const fs::path dir = pattern;
    writeFiles(dir);
    double gradeTotal = 0, floorTotal = 0;
    std::size_t outBytes = 0;
    for (auto _ : state) {
        floorTotal += floorSeconds(dir / "RESULTS.CSV");
        const double grade = gradeSeconds(dir, outBytes);
        state.SetIterationTime(grade);
        gradeTotal += grade;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["grade_ms"] = gradeTotal / n * 1000;
    state.counters["floor_ms"] = floorTotal / n * 1000;
    state.counters["ratio"] = gradeTotal / floorTotal;
    state.counters["input_MB"] = static_cast<double>(fs::file_size(dir / "RESULTS.CSV")) / 1e6;
    state.counters["output_kB"] = static_cast<double>(outBytes) / 1e3;
    fs::remove_all(dir);
}

// As one run of the command meets its memory: every large buffer from fresh pages. Without this the
// allocator keeps freed memory after the first iteration, and the floor and the grading alike measure
// warm memory; this one sets that for the rest of the process, so it runs last.
void BM_Grade10000StudentsOf200Questions(benchmark::State& state) {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    measure(state);
}

// The same with the memory of earlier iterations used again: the floor is then little more than a copy of
// the file from the page cache, and the ratio shows the cost of the grading's own work.
void BM_Grade10000StudentsOf200QuestionsWarmMemory(benchmark::State& state) {
    measure(state);
}

BENCHMARK(BM_Grade10000StudentsOf200QuestionsWarmMemory)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_Grade10000StudentsOf200Questions)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
}  // namespace marvent

BENCHMARK_MAIN();
