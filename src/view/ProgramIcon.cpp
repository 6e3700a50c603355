// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/ProgramIcon.h"

QIcon VorliskIcon(int largestSize)
{
    // Sizes above largestSize are skipped; below 16 no file is added and the icon stays null.
    QIcon icon;
    for (const int size : kVorliskIconSizes) {
        if (size <= largestSize)
            icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/vorlisk.png").arg(size), QSize(size, size));
    }
    return icon;
}
