// Calendar dates and clock times of the local time zone, converted from and to seconds since 1970.
#pragma once

#include <cstdint>

namespace lumetra {

struct LocalDateTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const LocalDateTime&) const = default;
};

// Seconds since 1970 (UTC) in local time; all zero when the time cannot be converted.
LocalDateTime LocalDateTimeOf(int64_t secondsSince1970);
LocalDateTime LocalDateTimeNow();
// The way back lets the C library decide whether daylight-saving time applies, so that a date
// shown and stored unchanged stays the same.
int64_t SecondsOfLocal(const LocalDateTime& local);

}  // namespace lumetra
