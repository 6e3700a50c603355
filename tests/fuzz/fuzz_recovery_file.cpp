// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Recovery files left on disk: any bytes are read without a crash, and
// whatever is taken for a recovery file is exactly one record, which the
// program would write back byte for byte; its text never exceeds a log.
#include "FuzzCheck.h"
#include "files/RecoveryRecord.h"
#include "log/LogLimits.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ParsedRecovery parsed = ParseRecoveryFile(bytes, kMaxLogBytes);
    if (!parsed.ok) {
        FUZZ_CHECK(!parsed.problem.empty());
        return 0;
    }
    FUZZ_CHECK(parsed.record.text.size() <= kMaxLogBytes);
    FUZZ_CHECK(RecoveryFileHead(parsed.record) + parsed.record.text == bytes);
    return 0;
}
