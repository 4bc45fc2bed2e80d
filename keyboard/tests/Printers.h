// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "keyboard/KeyboardBackend.h"

#include <ostream>

namespace lumaret::keyboard {

// Prints keyboard groups and their scripts as readable text for GoogleTest's failure messages; the
// group printer ends by calling the script printer.
inline void PrintTo(LayoutScript script, std::ostream *os) {
    // Indexed by the enumerator's value, so order and length must follow LayoutScript.
    constexpr const char *kNames[] = {"Unknown", "Latin", "Arabic", "Tifinagh", "Other"};
    *os << kNames[int(script)];
}

inline void PrintTo(const KeyboardGroup &g, std::ostream *os) {
    *os << g.index << ':' << g.layout.toStdString() << '(' << g.variant.toStdString() << ") \""
        << g.description.toStdString() << "\" [" << g.iso639.join(',').toStdString() << "] ";
    PrintTo(g.script, os);
}

} // namespace lumaret::keyboard
