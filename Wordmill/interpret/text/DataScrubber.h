#pragma once
// The data scrubber and its tracker (DataScrubber.h of the public headers).

#include <memory>

#include "Wordmill/interpret/text/DataTranslator.h"
#include "wordmill/DataInterpreter.h"
#include "wordmill/DataScrubber.h"

// The largest piece of the input read and translated at once, in bytes.
inline constexpr int kScrubChunkBytes = 6553600;

class CDataTranslatorTracker final : public INTERNAL_IFC::IDataTranslatorTracker,
                                     public INTERNAL_IFC::IDataTranslatorShifts {
public:
    int GetShiftCount() override;
    void GetShift(int index, LONGLONG* position, LONG* shift) override;

    // What the translator writes to.
    CPositionTracker& Tracker() { return tracker_; }

private:
    CPositionTracker tracker_;
};

class CDataScrubber final : public INTERNAL_IFC::IDataScrubber {
public:
    explicit CDataScrubber(std::shared_ptr<CDataTranslator<WCHAR>> translator);

    HRESULT Scrub(const std::shared_ptr<INTERNAL_IFC::IDataInterpreterReader>& input,
                  const std::shared_ptr<INTERNAL_IFC::IFileStream>& output,
                  std::shared_ptr<INTERNAL_IFC::IDataTranslatorTracker>* tracker) override;

private:
    std::shared_ptr<CDataTranslator<WCHAR>> translator_;
};

// Translates everything the input delivers, until it reports its end or delivers nothing, in pieces of
// at most kScrubChunkBytes; sizeHint (the input's size, 0 when unknown) only sizes the buffer. A line
// may span two pieces: the output continues it. Throws CCP_Exception for a negative size, a failed
// read, an odd number of bytes, and a failed write.
void TranslateStream(CDataTranslator<WCHAR>& translator, INTERNAL_IFC::IDataInterpreterReader& input,
                     std::int64_t sizeHint, INTERNAL_IFC::IQKStream& output, CPositionTracker* tracker);
