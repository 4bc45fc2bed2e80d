// SPDX-License-Identifier: GPL-3.0-or-later
// The converter's input decoding, through the whole streaming path with the copy conversion
// (Tifinagh to Tifinagh), read in blocks of any size from 1 byte up.
//
// Input: byte 0 holds the flags (bit 0 lossy, bits 1-2 threads, bits 3-4 output encoding:
// as the input, UTF-8, UTF-16 LE, UTF-16 BE; bit 5 read it from standard input, a pipe,
// instead of a file; bit 6 convert lines in pieces, as the letter-for-letter pairs do; bit 7
// convert UTF-8 to UTF-8 by the copy's code point map, as those pairs do too), bytes
// 1 and 2 the block size less one (little-endian, up to 8191), which is the piece size too;
// the rest is the input, byte-order mark and all.
//
// Valid input comes back byte for byte (re-encoded when another output encoding is asked
// for); invalid input stops with "NAME:LINE:COLUMN: what" at the first bad sequence, after the
// lines before it were written (in pieces, maybe some of the bad line too); with --lossy
// nothing fails and every bad sequence becomes one U+FFFD.
#include "cli/outputfile.h"
#include "cli/streamconvert.h"
#include "engine/convert.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/reference_codec.h"
#include "text/codec.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {
namespace ref = lumaret::fuzz::reference;
using lumaret::text::TextEncoding;

/// An anonymous in-memory file, reachable by a path for the reader.
class MemoryFile {
  public:
    MemoryFile() : fd_(memfd_create("lumaret-fuzz", MFD_CLOEXEC)) {
        if (fd_ < 0)
            lumaret::fuzz::Fail("memfd_create", "no in-memory file");
    }
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;
    ~MemoryFile() { close(fd_); }

    [[nodiscard]] int Fd() const { return fd_; }
    [[nodiscard]] std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

    void Write(std::string_view bytes) const {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n =
                pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            if (n <= 0)
                lumaret::fuzz::Fail("pwrite", "cannot fill the input");
            done += static_cast<std::size_t>(n);
        }
    }

    [[nodiscard]] std::string Read() const {
        std::string bytes;
        char block[4096];
        for (off_t at = 0;;) {
            const ssize_t n = pread(fd_, block, sizeof block, at);
            if (n <= 0)
                break;
            bytes.append(block, static_cast<std::size_t>(n));
            at += n;
        }
        return bytes;
    }

  private:
    int fd_;
};

constexpr std::size_t kPipeCapacity = 64 * 1024; // Linux's default

/// Standard input replaced by a pipe that holds the bytes and then ends, for one run.
class StandardInputPipe {
  public:
    explicit StandardInputPipe(std::string_view bytes) : saved_(dup(STDIN_FILENO)) {
        int ends[2];
        if (saved_ < 0 || pipe(ends) != 0)
            lumaret::fuzz::Fail("pipe", "no pipe for standard input");
        // The pipe's buffer holds the whole input (kPipeCapacity), so no writer thread.
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = write(ends[1], bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                lumaret::fuzz::Fail("pipe", "cannot fill the pipe");
            done += static_cast<std::size_t>(n);
        }
        close(ends[1]);
        dup2(ends[0], STDIN_FILENO);
        close(ends[0]);
    }
    StandardInputPipe(const StandardInputPipe &) = delete;
    StandardInputPipe &operator=(const StandardInputPipe &) = delete;
    ~StandardInputPipe() {
        dup2(saved_, STDIN_FILENO);
        close(saved_);
    }

  private:
    int saved_;
};

ref::Encoding ToReference(TextEncoding e) {
    return e == TextEncoding::Utf8      ? ref::Encoding::Utf8
           : e == TextEncoding::Utf16LE ? ref::Encoding::Utf16LE
                                        : ref::Encoding::Utf16BE;
}

std::string Hex(std::string_view bytes) {
    std::string out;
    for (unsigned char b : bytes)
        out += ref::Hex(b, 2).substr(2) + " ";
    return out.empty() ? "(empty)" : out;
}

// The decoders on their own, on the whole body at once.
void CheckDecoders(std::string_view body, ref::Encoding encoding, const ref::Decoded &want) {
    const auto *in = reinterpret_cast<const unsigned char *>(body.data());
    std::vector<char16_t> units(body.size() + 1);
    for (bool lossy : {false, true}) {
        lumaret::text::DecodeResult got{};
        if (encoding == ref::Encoding::Utf8)
            got = lumaret::text::DecodeUtf8(in, body.size(), units.data(), lossy);
        else
            got = lumaret::text::DecodeUtf16(in, body.size(), encoding == ref::Encoding::Utf16BE,
                                             units.data(), lossy);
        const std::u16string_view written(units.data(), got.written);
        const std::string what =
            std::string(lossy ? "lossy" : "strict") + " decode of " + Hex(body);
        if (lossy) {
            LUMARET_FUZZ_CHECK(!got.invalid, what);
            // A lossy UTF-16 decode leaves an odd last byte to its caller.
            std::u16string_view expected = want.lossy;
            if (encoding != ref::Encoding::Utf8 && body.size() % 2 == 1)
                expected.remove_suffix(1);
            LUMARET_FUZZ_CHECK(written == expected,
                               what + "\ngot:    " + lumaret::fuzz::Show(written) +
                                   "\nwanted: " + lumaret::fuzz::Show(expected));
            continue;
        }
        const bool oddEnd = encoding != ref::Encoding::Utf8 && body.size() % 2 == 1 &&
                            want.errorOffset == body.size() - 1;
        const bool invalid = want.errorOffset && !oddEnd;
        LUMARET_FUZZ_CHECK(got.invalid == invalid, what);
        if (invalid)
            LUMARET_FUZZ_CHECK(got.consumed == *want.errorOffset, what);
        LUMARET_FUZZ_CHECK(written == want.strict,
                           what + "\ngot:    " + lumaret::fuzz::Show(written) +
                               "\nwanted: " + lumaret::fuzz::Show(want.strict));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 3)
        return 0;
    const unsigned flags = data[0];
    const bool lossy = flags & 1;
    const unsigned jobs = std::max(1u, flags >> 1 & 3);
    const unsigned outputChoice = flags >> 3 & 3;
    const bool fromPipe = (flags & 0x20) && size - 3 <= kPipeCapacity;
    const bool piecewise = flags & 0x40;
    const std::size_t readSize = 1 + ((data[1] | data[2] << 8) & 0x1FFF);
    const std::string_view file(reinterpret_cast<const char *>(data + 3), size - 3);

    const ref::Mark mark = ref::DetectMark(file);
    const std::string_view body = file.substr(mark.length);
    const ref::Decoded want = ref::Decode(body, mark.encoding);
    CheckDecoders(body, mark.encoding, want);

    MemoryFile input, output;
    std::optional<StandardInputPipe> pipe;
    if (fromPipe)
        pipe.emplace(file);
    else
        input.Write(file);
    lumaret::cliio::StreamOptions options;
    options.conversion.transforms = {[](std::u16string_view line) {
        using lumaret::engine::ScriptKind;
        return lumaret::engine::ConvertLine(line, ScriptKind::skTifinagh, ScriptKind::skTifinagh);
    }};
    options.jobs = jobs;
    options.lossy = lossy;
    options.readSize = readSize;
    options.conversion.piecewise = piecewise;
    options.pieceSize = readSize;
    // The copy's code point map takes UTF-8 to UTF-8 without decoding, with the same output,
    // places and failures.
    static const auto copy = lumaret::cliio::CodePointMap::FromChanges({});
    if (flags & 0x80)
        options.conversion.codePoints = &*copy;
    if (outputChoice != 0)
        options.outputEncoding = static_cast<TextEncoding>(outputChoice - 1);
    const ref::Encoding outEncoding =
        outputChoice == 0 ? mark.encoding
                          : ToReference(static_cast<TextEncoding>(outputChoice - 1));
    const std::string path = fromPipe ? "-" : input.Path();
    const std::string name = lumaret::cliio::InputDisplayName(path);

    std::string error;
    int exitCode = 0;
    try {
        lumaret::cliio::ConvertStreams({path}, output.Fd(), "output", options);
    } catch (const lumaret::cliio::RunError &e) {
        error = e.what();
        exitCode = e.ExitCode();
    }
    const std::string got = output.Read();

    // The output starts with a mark when the input had one, and always in UTF-16.
    const bool withMark = mark.length > 0 || outEncoding != ref::Encoding::Utf8;
    std::string expected = withMark ? std::string(ref::MarkBytes(outEncoding)) : std::string();
    const std::string what = "flags " + ref::Hex(flags, 2) + ", block " + std::to_string(readSize) +
                             ", " + name + "\ninput:  " + Hex(file) + "\noutput: " + Hex(got) +
                             "\nerror:  " + error;

    if (lossy || !want.errorOffset) {
        LUMARET_FUZZ_CHECK(error.empty(), what);
        expected += ref::Encode(lossy ? want.lossy : want.strict, outEncoding);
        LUMARET_FUZZ_CHECK(got == expected, what + "\nwanted: " + Hex(expected));
        if (!lossy && outEncoding == mark.encoding)
            LUMARET_FUZZ_CHECK(got == file, what);
        return 0;
    }

    // Invalid: the lines before the bad one, then the error with its place.
    const auto [badLine, badColumn] = ref::Position(want.strict);
    const std::string message = name + ":" + std::to_string(badLine) + ":" +
                                std::to_string(badColumn) + ": " + want.errorWhat;
    LUMARET_FUZZ_CHECK(exitCode == lumaret::cliio::exitcode::kDataError, what);
    LUMARET_FUZZ_CHECK(error == message, what + "\nwanted: " + message);
    const ref::Decoded before = ref::Decode(body.substr(0, want.badLineOffset), mark.encoding);
    if (piecewise) {
        // The start of the bad line may have gone out in pieces before the error was met.
        const std::string upToError = expected + ref::Encode(want.strict, outEncoding);
        expected += ref::Encode(before.strict, outEncoding);
        LUMARET_FUZZ_CHECK(got.size() >= expected.size() && upToError.starts_with(got) &&
                               got.starts_with(expected),
                           what + "\nwanted from: " + Hex(expected) + "\nto: " + Hex(upToError));
        return 0;
    }
    expected += ref::Encode(before.strict, outEncoding);
    LUMARET_FUZZ_CHECK(got == expected, what + "\nwanted: " + Hex(expected));
    return 0;
}
