// SPDX-License-Identifier: GPL-3.0-or-later
// Temporary folders and whole-file helpers for the converter's tests.
#pragma once

#include "tests/support/Bytes.h"
#include "tests/support/IcuCodec.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace lumaret::cliio::testing {

/// The converter's tests' temporary folder.
class TempDir : public lumaret::testing::TempDir {
  public:
    TempDir() : lumaret::testing::TempDir("lumaret-cli-test") {}
};

inline void WriteFile(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

inline std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The UTF-16 bytes of text in the given byte order, written plainly for comparisons.
inline std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string out;
    for (char16_t u : text) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// The shared reference codec.
using ::lumaret::testing::IcuUtf16;
using ::lumaret::testing::IcuUtf8;

} // namespace lumaret::cliio::testing
