// SPDX-License-Identifier: GPL-3.0-or-later
// Run by the build on the address it is given (read from the file named by the argument, so
// that no character of it is lost on the way): exit 0 when the box would open it.
#include "window/about/WebAddress.h"

#include <QFile>

int main(int argc, char **argv) {
    if (argc != 2)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    return lumaret::window::IsWebAddress(QString::fromUtf8(file.readAll())) ? 0 : 1;
}
