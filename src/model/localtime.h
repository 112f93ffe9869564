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

// The measurement times a trace file holds: unsigned 32-bit seconds since 1970, from
// 1970-01-01 00:00:00 to 2106-02-07 06:28:15 UTC.
inline constexpr int64_t kLastFileTimeStamp = 4294967295;
constexpr bool FitsFileTimeStamp(int64_t secondsSince1970) {
    return secondsSince1970 >= 0 && secondsSince1970 <= kLastFileTimeStamp;
}

// Seconds since 1970 (UTC) in local time; all zero when the time cannot be converted.
LocalDateTime LocalDateTimeOf(int64_t secondsSince1970);
LocalDateTime LocalDateTimeNow();
// The way back lets the C library decide whether daylight-saving time applies, so that a date
// shown and stored unchanged stays the same.
int64_t SecondsOfLocal(const LocalDateTime& local);

}  // namespace lumetra
