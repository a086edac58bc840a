// How the questions travel through Q.DAT with little memory and in large transfers. The new places are cut
// into stretches of `stretchRecords` consecutive places. The first pass reads the questions in file order
// and appends each one to the stretch of Q.DAT that holds its new place; within a stretch they stand in
// the order in which they came. The second pass reads one stretch at a time and writes its questions in
// their new order into the new QUIZ.DAT. Each question is read twice and written twice, whatever the order.
#pragma once

#include <cstdint>
#include <vector>

namespace marvent {

// Stretches of 2,048 records (1.25 MB each in memory).
inline constexpr int kStretchRecords = 2048;

class ShufflePlan {
  public:
    // `placeOf` as drawOrder gives it: question i goes to place placeOf[i].
    ShufflePlan(std::vector<std::uint16_t> placeOf, int stretchRecords = kStretchRecords);

    int questions() const { return static_cast<int>(placeOf_.size()); }
    int stretchRecords() const { return stretchRecords_; }
    int stretchCount() const { return (questions() + stretchRecords_ - 1) / stretchRecords_; }
    // The first place of stretch s, and how many places it holds (the last stretch may be shorter).
    int stretchStart(int stretch) const { return stretch * stretchRecords_; }
    int stretchSize(int stretch) const;

    int placeOf(int question) const { return placeOf_[static_cast<std::size_t>(question)]; }
    int stretchOf(int place) const { return place / stretchRecords_; }
    // Where within its stretch the first pass puts the question that goes to `place`.
    int slotOf(int place) const { return slotOf_[static_cast<std::size_t>(place)]; }

  private:
    std::vector<std::uint16_t> placeOf_;
    int stretchRecords_;
    std::vector<std::uint16_t> slotOf_;
};

}  // namespace marvent
