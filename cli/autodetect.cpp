// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/autodetect.h"
#include "text/codec.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lumaret::convert {
namespace {

using namespace text;

constexpr std::size_t kLook = 1u << 20;

// Copies standard input into an unnamed file in memory and puts that in its place.
bool SpoolStandardInput() {
    const int copy = memfd_create("stdin", MFD_CLOEXEC);
    if (copy < 0)
        return false;
    std::vector<unsigned char> buffer(128 * 1024);
    bool ok = true;
    while (ok) {
        const ssize_t got = read(STDIN_FILENO, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        for (ssize_t done = 0; done < got && ok;) {
            const ssize_t put =
                write(copy, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            ok = put > 0;
            done += put > 0 ? put : 0;
        }
    }
    ok = ok && lseek(copy, 0, SEEK_SET) == 0 && dup2(copy, STDIN_FILENO) == STDIN_FILENO;
    close(copy);
    return ok;
}

} // namespace

std::optional<engine::ScriptGuess> GuessInputScript(const std::string &path) {
    int fd = STDIN_FILENO;
    off_t start = 0;
    if (path == "-") {
        struct stat st {};
        if (fstat(STDIN_FILENO, &st) != 0)
            return std::nullopt;
        if (!S_ISREG(st.st_mode) && !SpoolStandardInput())
            return std::nullopt;
        start = lseek(STDIN_FILENO, 0, SEEK_CUR);
        if (start < 0)
            return std::nullopt;
    } else {
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return std::nullopt;
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(fd);
            return engine::ScriptGuess{std::nullopt, "it is not a regular file"};
        }
    }
    std::vector<unsigned char> data(kLook);
    std::size_t have = 0;
    while (have < data.size()) {
        const ssize_t got =
            pread(fd, data.data() + have, data.size() - have, start + static_cast<off_t>(have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        have += static_cast<std::size_t>(got);
    }
    if (fd != STDIN_FILENO)
        close(fd);
    const auto mark = DetectByteOrderMark(data.data(), have, true);
    const std::size_t skip = mark ? mark->length : 0;
    std::u16string text(have, u'\0');
    DecodeResult decoded{};
    if (!mark || mark->encoding == TextEncoding::Utf8)
        decoded = DecodeUtf8(data.data() + skip, have - skip, text.data(), true);
    else
        decoded = DecodeUtf16(data.data() + skip, have - skip,
                              mark->encoding == TextEncoding::Utf16BE, text.data(), true);
    text.resize(decoded.written);
    return engine::GuessScript(text);
}

} // namespace lumaret::convert
