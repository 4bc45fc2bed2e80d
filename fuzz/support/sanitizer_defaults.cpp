// SPDX-License-Identifier: GPL-3.0-or-later
// Undefined behaviour stops a fuzzer like a crash, so libFuzzer keeps the input. The checks are
// built recoverable only so that UBSAN_OPTIONS=suppressions=FILE can set aside a known fault
// while the others are looked for.
extern "C" const char *__ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}
