// The day's clock: how many ticks a day is, and how long each.
#pragma once

namespace shell {

// A day is kDayTicks ticks of the day clock, one every kDayTickMs: about half a minute.
inline constexpr int kDayTicks = 60;
inline constexpr int kDayTickMs = 500;

} // namespace shell
