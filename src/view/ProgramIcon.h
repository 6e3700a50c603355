// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program icon, from its prepared PNG renderings: the same whether or
// not an SVG icon engine is installed (the desktop's own theme holds the
// scalable drawing).

#include <QIcon>

// Sizes of the prepared PNG renderings of the program icon.
inline constexpr int kVorliskIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon with every rendering up to `largestSize` pixels: decoding the
// large ones costs time a window icon need not spend.
QIcon VorliskIcon(int largestSize = 256);
