// SPDX-License-Identifier: GPL-3.0-or-later
// xcb's XKB header, which names a field "explicit" and so does not compile as C++ as it is.
#pragma once

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
