// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's own speed at the whole-text pass, on one thread, for the module's benchmark to
// hold its figures against: engine_speed FILE SOURCE TARGET prints the best MiB/s of five runs,
// counted in the file's UTF-8 bytes.
#include "python/engine_calls.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char **argv) {
    using namespace lumaret::python;
    if (argc != 4) {
        std::fprintf(stderr, "usage: engine_speed FILE SOURCE TARGET\n");
        return 64;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const auto decoded = DecodeUtf8(bytes);
    const auto source = ParseScript(argv[2]), target = ParseScript(argv[3]);
    if (!in || decoded.badByte || !source || !target) {
        std::fprintf(stderr, "engine_speed: cannot read the file or the scripts\n");
        return 65;
    }
    double best = 1e300;
    std::size_t length = 0;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        length += ConvertText(decoded.text, {*source, *target, LetterSet::Classic}).size();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    std::printf("%.1f\n", static_cast<double>(bytes.size()) / (1 << 20) / best);
    return length == 0 ? 1 : 0;
}
