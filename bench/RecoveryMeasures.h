// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What keeping a recovery copy of the unsaved log costs: typed keys with and
// without it, and one copy of the log, the window's part and the whole.

#include <vector>

class CVorliskApp;
class CVorliskView;

namespace bench {

// Types `keys` letters at the end of the log shown in `view`, one every
// `intervalMs` with the event loop running in between (the recovery copy's
// timer fires there, as it would between an operator's keys). Returns the
// time of each key in microseconds: from the key press to the line painted.
std::vector<double> TypeAtEnd(CVorliskView& view, int keys, int intervalMs);

struct CopyCost {
    double windowUs = 0;  // the window's part: the text copied and handed over
    double wholeMs = 0;   // until the copy is on disk (written, synced, renamed)
};

// One recovery copy of the log open in `app`, which must have unsaved changes.
CopyCost MeasureCopy(CVorliskApp& app);

} // namespace bench
