// The one layout of every number on screen and paper: a sign place (blank or minus), the digits, one
// trailing blank.
#pragma once

#include <cstdint>
#include <string>

namespace marvent {

std::string formatNumber(std::int16_t value);
// Single precision: rounded to 7 significant digits; whole values of up to 7 digits look like integers.
std::string formatNumber(float value);

}  // namespace marvent
