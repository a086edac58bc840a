/*
 * Moves the questions into their shuffled places in two passes, holding one stretch of them in
 * memory rather than the whole file. The scatter reads QUIZ.DAT in order and adds each question to
 * the stretch of Q.DAT that contains its new place; the gather then puts each stretch in order and
 * writes it to the new file. Both passes need the same plan, and the commit is left to the caller.
 */
#include "sort/move_questions.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

namespace marvent {

namespace {

constexpr int kChunkRecords = 256;  // one read of QUIZ.DAT, one write of the new file (160 KB)
constexpr int kBatchRecords = 128;  // one write into a stretch of Q.DAT (80 KB)

// Question records begin at record 2: place 0 is record 2.
std::int16_t recordAt(int place) {
    return static_cast<std::int16_t>(place + 2);
}

char* recordIn(std::vector<char>& bytes, int index) {
    return bytes.data() + static_cast<std::size_t>(index) * kRecordSize;
}

std::span<char> run(std::vector<char>& bytes, int first, int count) {
    return {recordIn(bytes, first), static_cast<std::size_t>(count) * kRecordSize};
}

std::vector<char> recordSpace(int count) {
    return std::vector<char>(static_cast<std::size_t>(count) * kRecordSize);
}

}  // namespace

void scatterToScratch(Program& p, const ShufflePlan& plan) {
    const int stretches = plan.stretchCount();
    std::vector<char> chunk = recordSpace(kChunkRecords);
    // Each stretch has kBatchRecords slots of its own here: stretch 2 fills indexes 256 to 383.
    std::vector<char> batches = recordSpace(stretches * kBatchRecords);
    std::vector<int> batched(static_cast<std::size_t>(stretches), 0), moved(batched);
    // Appends the waiting records of stretch s behind those already in Q.DAT: for a stretch
    // starting at place 300 with 128 records moved, the next batch begins at record 430.
    const auto flush = [&](int s) {
        int& waiting = batched[static_cast<std::size_t>(s)];
        if (waiting == 0) return;
        int& done = moved[static_cast<std::size_t>(s)];
        p.records.writeScratchRun(recordAt(plan.stretchStart(s) + done),
                                  run(batches, s * kBatchRecords, waiting));
        done += waiting;
        waiting = 0;
    };
    for (int first = 0; first < plan.questions(); first += kChunkRecords) {
        const int count = std::min(kChunkRecords, plan.questions() - first);
        p.records.readRun(recordAt(first), run(chunk, 0, count));
        for (int i = 0; i < count; ++i) {
            const int s = plan.stretchOf(plan.placeOf(first + i));
            int& waiting = batched[static_cast<std::size_t>(s)];
            std::memcpy(recordIn(batches, s * kBatchRecords + waiting), recordIn(chunk, i), kRecordSize);
            if (++waiting == kBatchRecords) flush(s);
            p.console.checkpoint();
        }
    }
    // Batches that never filled up are still only in memory; without this their questions would be
    // missing from Q.DAT.
    for (int s = 0; s < stretches; ++s) {
        flush(s);
        p.console.checkpoint();
    }
}

void gatherIntoReplacement(Program& p, const ShufflePlan& plan) {
    p.records.startReplacement();
    p.records.copyToReplacement(1, 1);
    std::vector<char> stretch = recordSpace(std::min(plan.stretchRecords(), plan.questions()));
    std::vector<char> chunk = recordSpace(kChunkRecords);
    int last = 0;  // index in `chunk` of the last question written
    for (int s = 0; s < plan.stretchCount(); ++s) {
        const int start = plan.stretchStart(s), end = start + plan.stretchSize(s);
        p.records.readScratchRun(recordAt(start), run(stretch, 0, end - start));
        for (int first = start; first < end; first += kChunkRecords) {
            const int count = std::min(kChunkRecords, end - first);
            for (int i = 0; i < count; ++i) {
                // A stretch lies in Q.DAT in the order its questions arrived, so slotOf has to
                // find the one that belongs at place first + i.
                std::memcpy(recordIn(chunk, i), recordIn(stretch, plan.slotOf(first + i)), kRecordSize);
                p.console.checkpoint();
            }
            p.records.writeReplacementRun(recordAt(first), run(chunk, 0, count));
            // Counted within the chunk: a last stretch of 300 is written as 256 and 44 records,
            // which leaves 43.
            last = count - 1;
        }
    }
    // The end record and whatever follows it.
    p.records.copyToReplacement(recordAt(plan.questions()));

    // The chunk still holds the final run, so the last question can be taken from memory; buffer,
    // working set and currentRecord then agree on one record.
    std::memcpy(p.recordBuffer.data(), recordIn(chunk, last), kRecordSize);
    p.workingSet = decodeRecord(p.recordBuffer);
    p.currentRecord = recordAt(plan.questions() - 1);
}

}  // namespace marvent
