// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progress.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace lumaret::cliio {

namespace {

// Counts processed bytes and turns them into a status line with the average speed and, when the
// total is known, the share done and time left. Advance adds to the count and, once a redraw is
// due, writes the text from Format over the old line; Finish wipes it. The state has no lock, so
// calls on one meter must not overlap.
constexpr auto kRedrawInterval = std::chrono::milliseconds(200);
constexpr int kBarWidth = 24;

void WriteQuietly(int fd, const std::string &text) {
    // The bar is a courtesy: a failing terminal must not stop the conversion.
    std::size_t done = 0;
    // write() may accept only part of the text, so each pass resumes after the bytes already
    // taken.
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

std::string FormatDuration(double seconds) {
    // Adding 0.5 rounds to the nearest second: 59.6 becomes 60 and prints as "1:00".
    const auto total = static_cast<long long>(seconds + 0.5);
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                      total % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    return text;
}

} // namespace

// start_ must stay declared before lastDraw_, which copies it; nothing is drawn in the first 200
// ms.
ProgressMeter::ProgressMeter(int fd, std::uint64_t totalBytes)
    : fd_(fd), total_(totalBytes), start_(Clock::now()), lastDraw_(start_) {}

std::string ProgressMeter::Format(std::uint64_t done, std::uint64_t total, double seconds) {
    constexpr double kMiB = 1024.0 * 1024.0;
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
    char text[160];
    if (total == 0) {
        std::snprintf(text, sizeof text, "%.1f MiB  %.1f MiB/s", static_cast<double>(done) / kMiB,
                      rate / kMiB);
        return text;
    }
    // Capped at 1.0 so that input beyond the announced total cannot make kBarWidth - filled
    // negative.
    const double fraction = std::min(1.0, static_cast<double>(done) / static_cast<double>(total));
    const int filled = static_cast<int>(fraction * kBarWidth);
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(kBarWidth - filled), '.');
    // Clamping done to total keeps the unsigned subtraction from wrapping; 30 MiB left at 10 MiB/s
    // gives "0:03 left".
    const std::string left =
        rate > 0 && done > 0
            ? FormatDuration(static_cast<double>(total - std::min(done, total)) / rate) + " left"
            : "--:-- left";
    std::snprintf(text, sizeof text, "%3d%% [%s] %.1f/%.1f MiB  %.1f MiB/s  %s",
                  static_cast<int>(fraction * 100), bar.c_str(), static_cast<double>(done) / kMiB,
                  static_cast<double>(total) / kMiB, rate / kMiB, left.c_str());
    return text;
}

void ProgressMeter::Advance(std::uint64_t bytes) {
    done_ += bytes;
    const auto now = Clock::now();
    // The bytes are already counted, so a skipped redraw loses nothing.
    if (now - lastDraw_ < kRedrawInterval)
        return;
    lastDraw_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    std::string line = "\r";
    line += Format(done_, total_, seconds);
    line += "\x1b[K"; // erase what a longer earlier line left
    WriteQuietly(fd_, line);
    drawn_ = true;
}

void ProgressMeter::Finish() {
    // A run too short to draw a bar sends no control codes.
    if (drawn_)
        WriteQuietly(fd_, "\r\x1b[K");
    drawn_ = false;
}

} // namespace lumaret::cliio
