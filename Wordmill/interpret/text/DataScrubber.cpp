#include "Wordmill/interpret/text/DataScrubber.h"

#include <algorithm>
#include <vector>

#include "Spoolkit.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/frame/FileStreamWrapper.h"
#include "common/StringUtil.h"
#include "wordmill/Error.h"

using namespace INTERNAL_IFC;

namespace {

// The smallest buffer, so that a reader that cannot tell its size still delivers whole characters.
constexpr int kMinScrubChunkBytes = 64 * 1024;

int ChunkBytesFor(std::int64_t sizeHint)
{
    const auto bytes = std::clamp<std::int64_t>(sizeHint, kMinScrubChunkBytes, kScrubChunkBytes);
    return static_cast<int>(bytes + bytes % sizeof(WCHAR));
}

}  // namespace

int CDataTranslatorTracker::GetShiftCount()
{
    return static_cast<int>(tracker_.entries.size());
}

void CDataTranslatorTracker::GetShift(int index, LONGLONG* position, LONG* shift)
{
    if (index < 0 || index >= GetShiftCount())
        return;
    const auto& entry = tracker_.entries[static_cast<size_t>(index)];
    *position = entry.position;
    *shift = entry.shift;
}

void TranslateStream(CDataTranslator<WCHAR>& translator, IDataInterpreterReader& input, std::int64_t sizeHint,
                     IQKStream& output, CPositionTracker* tracker)
{
    if (sizeHint < 0)
        WM_THROW_IF_FAILED(kMissingInput, u"Checking file size");
    const int chunkBytes = ChunkBytesFor(sizeHint);
    std::vector<WCHAR> chunk(static_cast<size_t>(chunkBytes) / sizeof(WCHAR));
    for (HRESULT hr = S_OK; hr == S_OK;) {
        int bytes = 0;
        hr = input.Read(chunk.data(), chunkBytes, &bytes);
        WM_THROW_IF_FAILED(hr, u"Reading stream for translation");
        if (bytes <= 0)
            break;
        if (bytes % sizeof(WCHAR) != 0 || bytes > chunkBytes)
            WM_THROW_IF_FAILED(kInconsistentData, u"Checking translation read size");
        WM_THROW_IF_FAILED(
            translator.TranslateBuffer(chunk.data(), bytes / static_cast<int>(sizeof(WCHAR)), &output, tracker),
            u"Translating buffer");
    }
}

CDataScrubber::CDataScrubber(std::shared_ptr<CDataTranslator<WCHAR>> translator) : translator_(std::move(translator)) {}

HRESULT CDataScrubber::Scrub(const std::shared_ptr<IDataInterpreterReader>& input,
                             const std::shared_ptr<IFileStream>& output,
                             std::shared_ptr<IDataTranslatorTracker>* tracker)
{
    return Boundary(__FILE__, [&] {
        if (!tracker || !input || !output)
            WM_THROW_IF_FAILED(kMissingInput, u"Checking parms");
        if (!translator_)
            WM_THROW_IF_FAILED(kInvalidArgument, u"Checking for translator");
        // A scrubber may outlive a change of the translation list.
        translator_->Refresh();
        auto newTracker = std::make_shared<CDataTranslatorTracker>();
        *tracker = newTracker;
        CFileStreamWrapper stream(output);
        TranslateStream(*translator_, *input, input->GetSize(), stream, &newTracker->Tracker());
        return S_OK;
    });
}
