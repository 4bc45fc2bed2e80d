// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's own list of recent files, which file choosers and launchers show: the
// freedesktop.org shared bookmark file, recently-used.xbel in the user's data folder.
// Qt offers no call that adds to it, so it is edited here, as an XML document.
#pragma once

#include <QString>

namespace lumaret::window {

/// $XDG_DATA_HOME/recently-used.xbel.
[[nodiscard]] QString DesktopRecentListPath();

/// Records that this program used the local file path (absolute) now: its bookmark is added,
/// or its times and this program's count are brought up to date, and everything else in the
/// list stays as it was. A list that is not well-formed, or is larger than 16 MiB, is left
/// alone; so is the list when writing fails. False, with the reason in error, then.
bool AddToDesktopRecentList(const QString &path, const QString &listPath = DesktopRecentListPath(),
                            QString *error = nullptr);

} // namespace lumaret::window
