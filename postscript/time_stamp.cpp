/*
 * Formats a clock reading as text; TwoDigits puts a zero before a one-character number, so 5
 * becomes "05", and leaves longer ones whole.
 */
#include "postscript/time_stamp.h"

namespace quanvex {

namespace {

std::string TwoDigits(int value)
{
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

} // namespace

std::string TimeStampText(const ClockReading& time)
{
    return "(" + TwoDigits(time.hour) + ":" + TwoDigits(time.minute) + "/" + std::to_string(time.day) +
           "." + std::to_string(time.month) + "." + std::to_string(time.year) + ")";
}

} // namespace quanvex
