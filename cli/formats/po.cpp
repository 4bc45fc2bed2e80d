// SPDX-License-Identifier: GPL-3.0-or-later
// gettext catalogues, read and written by gettext's own library: each msgstr and msgstr[N]
// converts, keeping its placeholders; the msgids, contexts, comments, flags and the header stay.
#include "cli/formats/formats.h"

#include <gettext-po.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace lumaret::formats::detail {
namespace {

// The library reports through callbacks, and one that reports a fatal error must not return:
// it jumps back to the call that was made under it.
struct Failure {
    bool failed = false;
    std::size_t line = 0, column = 0;
    std::string message;
};
thread_local Failure *currentFailure = nullptr;
thread_local std::jmp_buf *currentJump = nullptr;

void Note(int severity, std::size_t line, std::size_t column, const char *text) {
    if (severity == PO_SEVERITY_WARNING || currentFailure == nullptr)
        return;
    if (!currentFailure->failed) {
        currentFailure->failed = true;
        currentFailure->line = line == static_cast<std::size_t>(-1) || line == 0 ? 1 : line;
        // The library gives 0 or -1 where it knows no column.
        currentFailure->column = column == static_cast<std::size_t>(-1) || column == 0 ? 1 : column;
        currentFailure->message = text != nullptr ? text : "invalid catalogue";
        while (!currentFailure->message.empty() && currentFailure->message.back() == '\n')
            currentFailure->message.pop_back();
    }
    if (severity == PO_SEVERITY_FATAL_ERROR && currentJump != nullptr)
        std::longjmp(*currentJump, 1);
}

void OnError(int severity, po_message_t, const char *, size_t line, size_t column, int,
             const char *text) {
    Note(severity, line, column, text);
}
void OnError2(int severity, po_message_t, const char *, size_t line, size_t column, int,
              const char *text, po_message_t, const char *, size_t, size_t, int, const char *) {
    Note(severity, line, column, text);
}
const po_xerror_handler kHandler{OnError, OnError2};

// Kept apart from anything with a destructor, which the jump would skip.
po_file_t ReadUnderJump(const char *path) {
    std::jmp_buf jump;
    currentJump = &jump;
    po_file_t file = nullptr;
    if (setjmp(jump) == 0)
        file = po_file_read(path, &kHandler);
    currentJump = nullptr;
    return file;
}
bool WriteUnderJump(po_file_t file, const char *path) {
    std::jmp_buf jump;
    currentJump = &jump;
    bool written = false;
    if (setjmp(jump) == 0)
        written = po_file_write(file, path, &kHandler) != nullptr;
    currentJump = nullptr;
    return written;
}

// The library reads and writes named files: a private one in the temporary folder.
class ScratchFile {
  public:
    ScratchFile() {
        const char *base = std::getenv("TMPDIR");
        path_ = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                "/lumaret-catalogue-XXXXXX";
        const int fd = mkstemp(path_.data());
        if (fd < 0)
            throw std::runtime_error("cannot create a temporary file for the catalogue");
        close(fd);
    }
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;
    ~ScratchFile() { unlink(path_.c_str()); }
    [[nodiscard]] const char *Path() const { return path_.c_str(); }

    void Write(std::string_view bytes) const {
        std::FILE *out = std::fopen(path_.c_str(), "wb");
        const bool ok =
            out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        if (out == nullptr || std::fclose(out) != 0 || !ok)
            throw std::runtime_error("cannot write the catalogue's temporary file");
    }
    [[nodiscard]] std::string Read() const {
        std::FILE *in = std::fopen(path_.c_str(), "rb");
        if (in == nullptr)
            throw std::runtime_error("cannot read the catalogue's temporary file");
        std::string bytes;
        char block[1 << 16];
        std::size_t got = 0;
        while ((got = std::fread(block, 1, sizeof block, in)) > 0)
            bytes.append(block, got);
        std::fclose(in);
        return bytes;
    }

  private:
    std::string path_;
};

struct FileCloser {
    void operator()(po_file_t file) const { po_file_free(file); }
};
struct IteratorCloser {
    void operator()(po_message_iterator_t iterator) const { po_message_iterator_free(iterator); }
};

// A catalogue in another character set would be read as if it were UTF-8. True when it
// declares UTF-8; false for ASCII or no character set (none, or the template's CHARSET), which
// hold ASCII only.
bool RequireUtf8(po_file_t file, const char *domain) {
    // The library hands out a copy of the header, for the caller to free.
    const std::unique_ptr<char, decltype(&std::free)> header(
        const_cast<char *>(po_file_domain_header(file, domain)), &std::free);
    if (header == nullptr)
        return false;
    char *type = po_header_field(header.get(), "Content-Type");
    if (type == nullptr)
        return false;
    std::string value = type;
    std::free(type);
    for (char &c : value)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t at = value.find("charset=");
    if (at == std::string::npos)
        return false;
    const std::string charset = value.substr(at + 8);
    if (charset.rfind("utf-8", 0) == 0 || charset.rfind("utf8", 0) == 0)
        return true;
    if (charset.rfind("charset", 0) != 0 && charset.rfind("ascii", 0) != 0 &&
        charset.rfind("us-ascii", 0) != 0)
        throw DocumentError(1, 1,
                            "the catalogue is in " + charset +
                                "; convert it to UTF-8 first (msgconv --to-code=UTF-8)");
    return false;
}

// The converted text of a catalogue that declares no UTF-8, which may hold ASCII alone.
std::string Checked(std::string converted, bool utf8) {
    if (!utf8)
        for (const char c : converted)
            if (static_cast<unsigned char>(c) >= 0x80)
                throw DocumentError(1, 1,
                                    "the catalogue declares no UTF-8 (its header's Content-Type "
                                    "has no charset=UTF-8), so it cannot hold the converted text");
    return converted;
}

} // namespace

std::string ConvertPo(std::string_view bytes, const DocumentOptions &options) {
    ScratchFile input, output;
    input.Write(bytes);
    Failure failure;
    currentFailure = &failure;
    std::unique_ptr<po_file, FileCloser> file(ReadUnderJump(input.Path()));
    currentFailure = nullptr;
    if (failure.failed || file == nullptr)
        throw DocumentError(failure.line, failure.column,
                            failure.failed ? failure.message : "not a catalogue");

    for (const char *const *domain = po_file_domains(file.get()); *domain != nullptr; ++domain) {
        const bool utf8 = RequireUtf8(file.get(), *domain);
        std::unique_ptr<struct po_message_iterator, IteratorCloser> messages(
            po_message_iterator(file.get(), *domain));
        while (po_message_t message = po_next_message(messages.get())) {
            const char *msgid = po_message_msgid(message);
            if (po_message_is_obsolete(message) || msgid == nullptr || *msgid == '\0')
                continue; // comments, and the header
            const char *plural = po_message_msgid_plural(message);
            if (plural == nullptr) {
                const char *source = options.poFromMsgid ? msgid : po_message_msgstr(message);
                po_message_set_msgstr(message, Checked(ConvertUtf8(source, options), utf8).c_str());
                continue;
            }
            for (int n = 0; const char *msgstr = po_message_msgstr_plural(message, n); ++n) {
                const char *source = !options.poFromMsgid ? msgstr : n == 0 ? msgid : plural;
                po_message_set_msgstr_plural(message, n,
                                             Checked(ConvertUtf8(source, options), utf8).c_str());
            }
        }
    }

    currentFailure = &failure;
    const bool written = WriteUnderJump(file.get(), output.Path());
    currentFailure = nullptr;
    if (!written || failure.failed)
        throw std::runtime_error("the converted catalogue cannot be written: " + failure.message);
    return output.Read();
}

} // namespace lumaret::formats::detail
