// What one record costs on this machine's disk: a read, a write, a write made durable, and a whole file
// of 600 questions copied record by record (as a replacement of QUIZ.DAT is built).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "quizfile/file_system.h"
#include "quizfile/record_file.h"

namespace marvent {
namespace {

// A fresh directory for one benchmark, removed at its end. The benchmarks declare it before their
// record files, so those are destroyed first.
struct Scratch {
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "marvent-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        files = openWorkingDirectory(dir.string());
    }
    ~Scratch() { std::filesystem::remove_all(dir); }
    // Ownership of the opened file passes to the returned RecordFile; a nonzero result from the
    // open aborts.
    RecordFile open(const std::string& name) {
        std::unique_ptr<File> f;
        if (files->open(name, f) != 0) std::abort();
        return RecordFile(name, std::move(f));
    }
    std::filesystem::path dir;
    std::unique_ptr<FileSystem> files;
};

void BM_ReadRecord(benchmark::State& state) {
    Scratch s;
    RecordFile f = s.open("QUIZ.DAT");
    RecordBuffer r{};
    // The records must exist before the timed loop, so that the reads find data.
    for (std::int16_t n = 1; n <= 600; ++n) (void)f.write(n, r);
    std::int16_t n = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.read(n, r));
        // Steps through records 1 to 600 and wraps: 599 gives 600, and 600 gives 1.
        n = static_cast<std::int16_t>(n % 600 + 1);
    }
    (void)f.close();
}
BENCHMARK(BM_ReadRecord);

void BM_WriteRecord(benchmark::State& state) {
    Scratch s;
    RecordFile f = s.open("QUIZ.DAT");
    RecordBuffer r{};
    // Record 5 is written over and over, so the file does not grow with the iteration count.
    for (auto _ : state) benchmark::DoNotOptimize(f.write(5, r));
    (void)f.close();
}
BENCHMARK(BM_WriteRecord);

void BM_WriteRecordAndSync(benchmark::State& state) {
    Scratch s;
    RecordFile f = s.open("QUIZ.DAT");
    RecordBuffer r{};
    for (auto _ : state) {
        // The write comes before each sync so that there is something new to make durable.
        benchmark::DoNotOptimize(f.write(5, r));
        benchmark::DoNotOptimize(f.syncIfWritten());
    }
    (void)f.close();
}
// A sync mostly waits for the disk, which CPU time would not show.
BENCHMARK(BM_WriteRecordAndSync)->UseRealTime();

void BM_CopyFileOf600Questions(benchmark::State& state) {
    Scratch s;
    RecordFile quiz = s.open("QUIZ.DAT");
    RecordBuffer r{};
    // 602 records stand for the header, 600 questions and the end record.
    for (std::int16_t n = 1; n <= 602; ++n) (void)quiz.write(n, r);
    for (auto _ : state) {
        std::unique_ptr<File> f;
        if (s.files->createNew("QUIZ.DAT.new", f) != 0) std::abort();
        RecordFile copy("QUIZ.DAT.new", std::move(f));
        // Starts at 1 only to enter the loop; copyFrom then sets it, and 0 ends the copy.
        std::size_t got = 1;
        for (std::uint64_t offset = 0; got > 0; offset += kRecordSize) (void)copy.copyFrom(quiz, offset, got);
        // The close is inside the loop, so its cost belongs to the copy's time.
        benchmark::DoNotOptimize(copy.close());
    }
    (void)quiz.close();
}
BENCHMARK(BM_CopyFileOf600Questions)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marvent

BENCHMARK_MAIN();
