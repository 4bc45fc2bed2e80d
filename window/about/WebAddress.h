// SPDX-License-Identifier: GPL-3.0-or-later
// The one rule for the About box's web address, which the build applies to the address it is
// given and the box applies again before it opens one. Needs Qt Core only.
#pragma once

#include <QString>
#include <QUrl>

namespace lumaret::window {

/// Whether address may be opened from the box: an http:// or https:// address with a host.
[[nodiscard]] bool IsWebAddress(const QUrl &address);

/// Whether text is such an address, read strictly, with no control or formatting character
/// (a line break, a tab, a bidirectional override) anywhere in it.
[[nodiscard]] bool IsWebAddress(const QString &text);

} // namespace lumaret::window
