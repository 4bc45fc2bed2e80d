// SPDX-License-Identifier: GPL-3.0-or-later
// The way into the formats module (formats.so), which holds the document formats and the
// libraries they parse with, so that a run of plain text never loads those. The converter
// opens the module with dlopen and finds this one C function in it. Only plain C data and
// function pointers cross, and no exception does: the module may run on a C++ runtime of its
// own.
#pragma once

#include <cstddef>

extern "C" {

/// Bumped whenever the request below changes, so that a module from another build is refused.
inline constexpr unsigned kLumaretFormatsModuleAbi = 1;
/// The name of the function that the module exports.
inline constexpr const char *kLumaretFormatsModuleEntry = "lumaret_formats_convert_document";

/// Adds converted text to the result that the module passed in.
typedef void (*LumaretFormatsAppend)(void *result, const char16_t *units, std::size_t size);
/// Converts one line of human text and hands it to `append`; false stops the document (the
/// caller keeps the reason).
typedef bool (*LumaretFormatsConvertLine)(void *converter, const char16_t *line, std::size_t size,
                                          void *result, LumaretFormatsAppend append);
/// Takes the converted document, all at once.
typedef void (*LumaretFormatsTake)(void *output, const char *bytes, std::size_t size);

enum LumaretFormatsStatus {
    kLumaretFormatsDone = 0,
    kLumaretFormatsInvalid = 1,     ///< not valid in its format: line, column and message set
    kLumaretFormatsStopped = 2,     ///< convertLine returned false
    kLumaretFormatsOutOfMemory = 3, ///< message not set
    kLumaretFormatsFailed = 4,      ///< any other failure, or another build's request: message
};

struct LumaretFormatsRequest {
    unsigned abi; ///< kLumaretFormatsModuleAbi
    int format;   ///< a lumaret::formats::DocumentFormat
    const char *bytes;
    std::size_t size;
    bool poFromMsgid;
    const char *setLang; ///< "" for none
    bool rightToLeft;
    void *converter;
    LumaretFormatsConvertLine convertLine;
    void *output;
    LumaretFormatsTake take;
    // What went wrong, set by the module.
    std::size_t line, column;
    char message[256];
};

typedef int (*LumaretFormatsEntry)(LumaretFormatsRequest *request);
}
