// SPDX-License-Identifier: GPL-3.0-or-later
// The formats module's side of module.h: a request turned into ConvertDocument, every failure
// into a status.
#include "cli/formats/module.h"
#include "cli/formats/formats.h"

#include <cstdio>
#include <exception>
#include <new>

namespace {

/// Thrown through the parsers when the caller's converter asked to stop.
struct Stopped {};

void Append(void *result, const char16_t *units, std::size_t size) {
    static_cast<std::u16string *>(result)->append(units, size);
}

void SetMessage(LumaretFormatsRequest &request, const char *message) {
    std::snprintf(request.message, sizeof request.message, "%s", message);
}

} // namespace

extern "C" int lumaret_formats_convert_document(LumaretFormatsRequest *request) {
    using namespace lumaret::formats;
    if (request->abi != kLumaretFormatsModuleAbi) {
        SetMessage(*request, "the formats module is from another build of the program");
        return kLumaretFormatsFailed;
    }
    try {
        DocumentOptions options;
        options.convert = [request](std::u16string_view line) {
            std::u16string converted;
            if (!request->convertLine(request->converter, line.data(), line.size(), &converted,
                                      Append))
                throw Stopped{};
            return converted;
        };
        options.poFromMsgid = request->poFromMsgid;
        options.setLang = request->setLang;
        options.rightToLeft = request->rightToLeft;
        const std::string converted =
            ConvertDocument(static_cast<DocumentFormat>(request->format),
                            std::string_view(request->bytes, request->size), options);
        request->take(request->output, converted.data(), converted.size());
        return kLumaretFormatsDone;
    } catch (const Stopped &) {
        return kLumaretFormatsStopped;
    } catch (const DocumentError &error) {
        request->line = error.Line();
        request->column = error.Column();
        SetMessage(*request, error.what());
        return kLumaretFormatsInvalid;
    } catch (const std::bad_alloc &) {
        return kLumaretFormatsOutOfMemory;
    } catch (const std::exception &error) {
        SetMessage(*request, error.what());
        return kLumaretFormatsFailed;
    } catch (...) {
        SetMessage(*request, "unknown failure in the formats module");
        return kLumaretFormatsFailed;
    }
}
