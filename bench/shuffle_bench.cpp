// The random sort of the largest file the format allows (32,764 questions, end record 32766, about 21 MB)
// against the I/O floor measured in the same run: the same file read once and written twice with plain
// buffered I/O; and against that floor with one copy synced, as the sort syncs its new file. Reports per
// repetition the times, their ratios and how far a sort raises the peak memory above the idle program's.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "menu/main_menu.h"
#include "program/program.h"
#include "quizfile/file_system.h"
#include "quizfile/record_layout.h"
#include "sort/shuffle_question_file.h"

namespace marvent {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kEndRecord = 32766;

struct NullDisplay : Display {
    void present(const Screen&) override {}
    void beep() override {}
};
struct FixedClock : marvent::Clock {
    float secondsSinceMidnight() override { return 43200.0f; }
};
struct NullPrinter : PrinterSink {
    ErrorCode write(std::string_view) override { return ErrorCode::None; }
    ErrorCode lineEnd() override { return ErrorCode::None; }
    ErrorCode flush() override { return ErrorCode::None; }
    ErrorCode finishRun() override { return ErrorCode::None; }
};
struct AtMenu {};

// Bytes of a kilobyte-valued line of /proc/self/status ("VmRSS:", "VmHWM:").
long statusKilobytes(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with(key)) return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

// Makes the peak resident size start again from the present one.
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// QUIZ.DAT with questions 1 to kEndRecord - 2, written a record at a time (never whole in memory).
void writeLargestFile(const fs::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    RecordBuffer r;
    r.fill(' ');
    encodeHeader({kEndRecord, "     ", 0, "", 0}, r);
    std::fwrite(r.data(), 1, r.size(), f);
    for (int n = 2; n < kEndRecord; ++n) {
        WorkingSet w;
        w.line1 = "QUESTION " + std::to_string(n - 1);
        for (int k = 2; k <= 8; ++k) w.line(k) = std::string(60, static_cast<char>('A' + k));
        w.answer = 'C';
        w.reference = "REF";
        w.masterNumber = encodeTwoByte(static_cast<std::int16_t>(n - 1));
        w.studentAnswer = ' ';
        encodeRecord(w, r);
        std::fwrite(r.data(), 1, r.size(), f);
    }
    WorkingSet end;
    end.line1 = "0";
    encodeEndRecord(end, kEndRecord + 1, r);
    std::fwrite(r.data(), 1, r.size(), f);
    std::fclose(f);
}

// The floor: QUIZ.DAT read once and written to two new files with the C library's buffered streams. With
// `durable`, the first copy is also synced before it is closed, as the sort syncs its new QUIZ.DAT.
double floorSeconds(const fs::path& dir, bool durable) {
    fs::remove(dir / "COPY1");
    fs::remove(dir / "COPY2");
    const auto start = Clock::now();
    std::FILE* in = std::fopen((dir / "QUIZ.DAT").c_str(), "rb");
    std::FILE* a = std::fopen((dir / "COPY1").c_str(), "wb");
    std::FILE* b = std::fopen((dir / "COPY2").c_str(), "wb");
    if (!in || !a || !b) std::abort();
    std::vector<char> buffer(64 * 1024);
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
        if (std::fwrite(buffer.data(), 1, got, a) != got || std::fwrite(buffer.data(), 1, got, b) != got)
            std::abort();
    }
    std::fclose(in);
    if (durable && (std::fflush(a) != 0 || fsync(fileno(a)) != 0)) std::abort();
    if (std::fclose(a) != 0 || std::fclose(b) != 0) std::abort();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    fs::remove(dir / "COPY1");
    fs::remove(dir / "COPY2");
    return seconds;
}

// The real file system, with the time spent in syncs added up (the sort's share of the disk's work).
class TimedSyncs : public FileSystem {
  public:
    explicit TimedSyncs(std::unique_ptr<FileSystem> base) : base_(std::move(base)) {}
    double seconds = 0;

    int open(const std::string& name, std::unique_ptr<File>& file) override {
        return wrap(base_->open(name, file), file);
    }
    int openLocked(const std::string& name, std::unique_ptr<File>& file) override {
        return wrap(base_->openLocked(name, file), file);
    }
    int openExisting(const std::string& name, LockKind lock, std::unique_ptr<File>& file) override {
        return wrap(base_->openExisting(name, lock, file), file);
    }
    int createNew(const std::string& name, std::unique_ptr<File>& file) override {
        return wrap(base_->createNew(name, file), file);
    }
    int rename(const std::string& from, const std::string& to) override { return base_->rename(from, to); }
    int remove(const std::string& name) override { return base_->remove(name); }
    int syncDirectory(const std::string& path) override {
        return timed([&] { return base_->syncDirectory(path); });
    }
    int resolve(const std::string& name, std::string& realPath) override {
        return base_->resolve(name, realPath);
    }

    template <class F>
    int timed(F f) {
        const auto start = Clock::now();
        const int e = f();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        return e;
    }

  private:
    class TimedFile : public File {
      public:
        TimedFile(TimedSyncs& owner, std::unique_ptr<File> base) : owner_(owner), base_(std::move(base)) {}
        int readAt(std::uint64_t offset, std::span<char> out, std::size_t& got) override {
            return base_->readAt(offset, out, got);
        }
        int writeAt(std::uint64_t offset, std::span<const char> bytes) override {
            return base_->writeAt(offset, bytes);
        }
        int size(std::uint64_t& bytes) override { return base_->size(bytes); }
        int sync() override {
            return owner_.timed([&] { return base_->sync(); });
        }
        int attributes(FileAttributes& out) override { return base_->attributes(out); }
        int setAttributes(const FileAttributes& a) override { return base_->setAttributes(a); }
        int close() override { return base_->close(); }

      private:
        TimedSyncs& owner_;
        std::unique_ptr<File> base_;
    };
    int wrap(int e, std::unique_ptr<File>& file) {
        if (e == 0) file = std::make_unique<TimedFile>(*this, std::move(file));
        return e;
    }
    std::unique_ptr<FileSystem> base_;
};

struct Bench {
    explicit Bench(const fs::path& directory)
        : dir(directory), files(std::make_unique<TimedSyncs>(openWorkingDirectory(dir.string()))) {
        // The sort ends in the main menu; its first wait for a key ends the run.
        program.console.keys().idleHook = [](WaitKind) { throw AtMenu{}; };
    }
    void sort() {
        try {
            runProgram(program, shuffleQuestionFile);
        } catch (const AtMenu&) {
        }
    }
    fs::path dir;
    NullDisplay display;
    FixedClock clock;
    NullPrinter printer;
    std::unique_ptr<TimedSyncs> files;
    Program program{Services{display, clock, printer, *files}, showMainMenu};
};

// How far one sort raises the peak resident size above the idle program's, in megabytes: measured in a
// child process whose free heap memory is first given back, so that no memory left resident by an earlier
// sort hides the rise.
double peakGrowthInChild(Bench& bench, double& idleMegabytes) {
    int out[2];
    if (pipe(out) != 0) std::abort();
    const pid_t child = fork();
    if (child < 0) std::abort();
    if (child == 0) {
        malloc_trim(0);
        resetPeakMemory();
        const long idle = statusKilobytes("VmRSS:");
        bench.sort();
        const double figures[2] = {static_cast<double>(statusKilobytes("VmHWM:") - idle) / 1024.0,
                                   static_cast<double>(idle) / 1024.0};
        _exit(write(out[1], figures, sizeof figures) == sizeof figures ? 0 : 1);
    }
    close(out[1]);
    double figures[2] = {-1, -1};
    if (read(out[0], figures, sizeof figures) != sizeof figures) std::abort();
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    idleMegabytes = figures[1];
    return figures[0];
}

void BM_ShuffleLargestFile(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "marvent-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const fs::path dir = pattern;
    writeLargestFile(dir / "QUIZ.DAT");
    Bench bench(dir);
    double idle = 0;
    const double growth = peakGrowthInChild(bench, idle);

    double sortTotal = 0, floorTotal = 0, durableTotal = 0;
    bench.files->seconds = 0;
    for (auto _ : state) {
        floorTotal += floorSeconds(dir, false);
        durableTotal += floorSeconds(dir, true);
        const auto start = Clock::now();
        bench.sort();
        const double sort = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(sort);
        sortTotal += sort;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["sort_ms"] = sortTotal / n * 1000;
    state.counters["floor_ms"] = floorTotal / n * 1000;
    state.counters["ratio"] = sortTotal / floorTotal;
    state.counters["synced_floor_ms"] = durableTotal / n * 1000;
    state.counters["synced_ratio"] = sortTotal / durableTotal;
    state.counters["sort_sync_ms"] = bench.files->seconds / n * 1000;
    state.counters["unsynced_ratio"] = (sortTotal - bench.files->seconds) / floorTotal;
    state.counters["idle_MB"] = idle;
    state.counters["peak_growth_MB"] = growth;
    fs::remove_all(dir);
}
BENCHMARK(BM_ShuffleLargestFile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5);

}  // namespace
}  // namespace marvent

BENCHMARK_MAIN();
