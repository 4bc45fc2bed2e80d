// SPDX-License-Identifier: GPL-3.0-or-later
// The converter's way to the document formats: the file read, converted by the formats
// module, and written through the safe output. The module is loaded on the first document.
#pragma once

#include "cli/formats/formats.h"
#include "cli/outputfile.h"

#include <string>

namespace lumaret::formats {

/// Converts the input file ("-": standard input) into `outputPath` ("" or "-": standard output;
/// with replace.inPlace the input itself) through the converter's safe output, so that a target is
/// only replaced by a complete result. Throws cliio::RunError: kDataError with
/// "NAME:LINE:COLUMN: what" for an invalid document, kSoftware when the module cannot be loaded.
void ConvertDocumentFile(DocumentFormat format, const std::string &inputPath,
                         const std::string &outputPath, const cliio::ReplaceOptions &replace,
                         const DocumentOptions &options);

/// Where the program looks for the formats module: beside it, along the path from the
/// programs' folder to the package's private library folder, as installed (the build tree
/// keeps the same layout).
[[nodiscard]] std::string FormatsModulePath();

} // namespace lumaret::formats
