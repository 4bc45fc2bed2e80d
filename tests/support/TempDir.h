// SPDX-License-Identifier: GPL-3.0-or-later
// A temporary folder for the tests that write files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace lumaret::testing {

/// A fresh folder under TMPDIR (or /tmp), named after prefix and removed with everything in
/// it at the end.
class TempDir {
  public:
    explicit TempDir(const std::string &prefix = "lumaret-test") {
        const char *base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" +
                              prefix + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    [[nodiscard]] const std::filesystem::path &Path() const { return path_; }
    [[nodiscard]] std::string File(const std::string &name) const {
        return (path_ / name).string();
    }

  private:
    std::filesystem::path path_;
};

} // namespace lumaret::testing
