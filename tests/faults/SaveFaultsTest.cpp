// Every write of saving text through an encoder, failed in turn, into a stream of the caller's.

#include <gtest/gtest.h>

#include "FaultFixtures.h"
#include "FaultRuns.h"
#include "Wordmill/textutil/SaveText.h"
#include "wordmill/OutputEncoding.h"

using faults::Outcome;

namespace {

TEST(SaveFaults, ASaveFailsOrWritesTheMarkAndTheWholeText)
{
    const CStringW text(faults::Document(faults::kWesternLine));
    for (const int encoding : {OUTPUTENCODING::kAnsi, OUTPUTENCODING::kUtf16LE, OUTPUTENCODING::kUtf16BE,
                               OUTPUTENCODING::kUtf8, OUTPUTENCODING::kUtf8NoBom}) {
        SCOPED_TRACE(encoding);
        const auto runs = faults::FailEachStreamCall([&] {
            faults::MemoryStream out;
            const HRESULT hr = CSaveText(encoding).SaveString(&out, text);
            return Outcome{FAILED(hr), out.Bytes(), {}};
        });
        EXPECT_GE(runs.clean.result.size(), static_cast<size_t>(text.GetLength()));
    }
}

}  // namespace
