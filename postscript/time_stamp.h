// The time stamp printed on a page: time and date in parentheses.
//
//   ClockReading now{1996, 7, 3, 9, 5};
//   TimeStampText(now);                   // "(09:05/3.7.1996)"
//
// The caller reads the clock (the shell from its platform, tests a fixed
// reading), so that a page can be written again character for character.
#pragma once

#include <string>

namespace quanvex {

struct ClockReading {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0;
};

// Hour and minute with two digits each; day, month and year without padding.
std::string TimeStampText(const ClockReading& time);

} // namespace quanvex
