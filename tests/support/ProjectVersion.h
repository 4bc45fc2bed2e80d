// SPDX-License-Identifier: GPL-3.0-or-later
// The version as the top CMakeLists.txt's project() states it, read from that file when the
// test runs: the programs get theirs from the generated lumaret/Version.h, so a test that
// compares the two catches a version that went astray on the way.
#pragma once

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace lumaret::testing {

/// "1.0.2" from `project(lumaret VERSION 1.0.2 ...)`; empty when the file says no version.
inline std::string ProjectVersion() {
    std::ifstream in(LUMARET_PROJECT_FILE);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    static const std::regex kProject(R"(project\(\s*lumaret\s+VERSION\s+([0-9]+(\.[0-9]+)*))");
    std::smatch match;
    return std::regex_search(text, match, kProject) ? match[1].str() : std::string();
}

} // namespace lumaret::testing
