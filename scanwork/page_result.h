// One scanned page as the batch keeps it: where it came from, its identity and what each of its rows
// says, with the crops of the rows that need a person for the review.
#pragma once

#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "scan/bubble_decision.h"
#include "scan/page_reader.h"

namespace marvent {

struct Flagged {
    std::string item;     // "q12", "student"
    std::string kind;     // "MULTI", "DOUBT"
    std::string reason;   // in words
    std::string measure;  // each bubble's darkness less the page's blank, "A 0.13, B 0.00, ..."
    cv::Mat crop;         // the row as scanned
};

struct PageResult {
    std::string file;
    int page = 1;         // within the file, from 1
    std::string refused;  // empty when read
    SheetId id;
    std::vector<std::string> answers;  // per question on the page: "A".."E", "", "MULTI", "DOUBT"
    std::string student;               // digits read, '?' for a doubtful one; empty when none is filled
    bool studentDoubt = false;
    std::vector<Flagged> flagged;
};

// Decides every row of `reading` (read from `grey`) and crops the doubtful ones.
PageResult decidePage(const cv::Mat& grey, const PageReading& reading);

}  // namespace marvent
