// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/formats/documentfile.h"
#include "cli/formats/module.h"
#include "cli/streamconvert.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <exception>
#include <fcntl.h>
#include <optional>
#include <sys/auxv.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// gettext's own catalogue parser, in the formats module, keeps a few strings of the lines it
// reads (0.21's string_list_append under po_gram_parse) that nothing frees: not a leak of this
// program's. The sanitizer's quick unwinding stops at the library's allocator, so that is what
// is named. The sanitizer reads this from the program, not from a module loaded later.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libgettextpo_xmalloc\n";
}
#endif

namespace lumaret::formats {
namespace {

using cliio::RunError;
namespace exitcode = cliio::exitcode;

std::string ReadAll(const std::string &path, int openFd = -1) {
    // An open descriptor (an --in-place file, opened through its folder's handle) stays open.
    const bool standardInput = path == "-" || openFd >= 0;
    const int fd = openFd >= 0   ? openFd
                   : path == "-" ? STDIN_FILENO
                                 : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw RunError(exitcode::kNoInput, cliio::SystemErrorMessage(path, "cannot open", errno));
    std::string bytes;
    char block[1 << 16];
    while (true) {
        const ssize_t got = read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            if (!standardInput)
                close(fd);
            throw RunError(exitcode::kIoError,
                           cliio::SystemErrorMessage(path, "cannot read", error));
        }
        if (got == 0)
            break;
        bytes.append(block, static_cast<std::size_t>(got));
    }
    if (!standardInput)
        close(fd);
    return bytes;
}

/// The folder of the running program, symbolic links resolved.
std::string ProgramFolder() {
    char path[PATH_MAX];
    ssize_t size = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string program;
    if (size > 0) {
        program.assign(path, static_cast<std::size_t>(size));
    } else if (const auto *name = reinterpret_cast<const char *>(getauxval(AT_EXECFN));
               name != nullptr && realpath(name, path) != nullptr) {
        program = path; // no /proc: the name the program was started by
    } else {
        throw RunError(exitcode::kSoftware,
                       "cannot find the program's own folder, where the formats module is found "
                       "(is /proc mounted?)");
    }
    return program.substr(0, program.rfind('/'));
}

/// Opens the module and finds its entry.
LumaretFormatsEntry LoadModule() {
    const std::string path = FormatsModulePath();
    // Kept open for the rest of the run, as any library.
    void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        throw RunError(exitcode::kSoftware,
                       std::string("the document formats cannot be loaded, the installation is "
                                   "incomplete: ") +
                           dlerror());
    auto *entry = reinterpret_cast<LumaretFormatsEntry>(dlsym(module, kLumaretFormatsModuleEntry));
    if (entry == nullptr)
        throw RunError(exitcode::kSoftware, path + " is not the formats module of this program");
    return entry;
}

/// What the converter's side keeps while the module works: the line converter and the first
/// failure of it, which is rethrown once the module has returned.
struct Converter {
    const DocumentOptions &options;
    std::exception_ptr failure;
};

bool ConvertLine(void *context, const char16_t *line, std::size_t size, void *result,
                 LumaretFormatsAppend append) {
    auto &converter = *static_cast<Converter *>(context);
    try {
        const std::u16string converted = converter.options.convert({line, size});
        append(result, converted.data(), converted.size());
        return true;
    } catch (...) {
        converter.failure = std::current_exception();
        return false;
    }
}

void Take(void *output, const char *bytes, std::size_t size) {
    static_cast<std::string *>(output)->assign(bytes, size);
}

/// The document converted by the module; throws DocumentError as ConvertDocument does.
std::string ConvertByModule(LumaretFormatsEntry entry, DocumentFormat format,
                            const std::string &bytes, const DocumentOptions &options) {
    Converter converter{options, nullptr};
    std::string converted;
    LumaretFormatsRequest request{};
    request.abi = kLumaretFormatsModuleAbi;
    request.format = static_cast<int>(format);
    request.bytes = bytes.data();
    request.size = bytes.size();
    request.poFromMsgid = options.poFromMsgid;
    request.setLang = options.setLang.c_str();
    request.rightToLeft = options.rightToLeft;
    request.converter = &converter;
    request.convertLine = ConvertLine;
    request.output = &converted;
    request.take = Take;
    switch (entry(&request)) {
    case kLumaretFormatsDone:
        return converted;
    case kLumaretFormatsInvalid:
        throw DocumentError(request.line, request.column, request.message);
    case kLumaretFormatsStopped:
        if (converter.failure)
            std::rethrow_exception(converter.failure);
        throw std::runtime_error("the formats module stopped without a reason");
    case kLumaretFormatsOutOfMemory:
        throw std::bad_alloc();
    default:
        throw std::runtime_error(request.message);
    }
}

} // namespace

std::string FormatsModulePath() {
    return ProgramFolder() + "/" + LUMARET_FORMATS_MODULE_FROM_PROGRAM;
}

void ConvertDocumentFile(DocumentFormat format, const std::string &inputPath,
                         const std::string &outputPath, const cliio::ReplaceOptions &replace,
                         const DocumentOptions &options) {
    // Before any file is touched: a run that cannot convert leaves everything as it was.
    static const LumaretFormatsEntry entry = LoadModule();
    const std::string name = cliio::InputDisplayName(inputPath);
    // In place, the file is read through the replacement, which then knows what was read.
    std::optional<cliio::OutputFile> inPlace;
    if (replace.inPlace)
        inPlace.emplace(cliio::OutputFile::Create(inputPath, replace));
    const std::string bytes = ReadAll(inputPath, inPlace ? inPlace->InputFd() : -1);
    std::string converted;
    try {
        converted = ConvertByModule(entry, format, bytes, options);
    } catch (const DocumentError &error) {
        throw RunError(exitcode::kDataError, name + ':' + std::to_string(error.Line()) + ':' +
                                                 std::to_string(error.Column()) + ": " +
                                                 error.what());
    }
    auto output = inPlace ? std::move(*inPlace)
                  : outputPath.empty() || outputPath == "-"
                      ? cliio::OutputFile::StandardOutput()
                      : cliio::OutputFile::Create(outputPath, replace);
    cliio::WriteAll(output.Fd(), reinterpret_cast<const unsigned char *>(converted.data()),
                    converted.size(), output.Name());
    output.Commit();
}

} // namespace lumaret::formats
