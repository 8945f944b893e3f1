#pragma once
// The data scrubber: normalises a whole stream of UTF-16 text with the character translation (control
// runs become one space, ligatures and listed characters are replaced, every line end becomes CR LF)
// and writes it as UTF-16 little-endian bytes without a byte-order mark, recording where the output's
// positions depart from the input's.
//
// Ownership: scrubbers, readers, streams and trackers travel as std::shared_ptr. Scrub makes a new
// tracker for every call and hands it to the caller; the reader and the stream stay the caller's.
// Threads: a scrubber translates one stream at a time; separate scrubbers may run on separate threads.
//
// The order of the operations in each interface is fixed (it is the virtual table's order).

#include <memory>

#include "platform/WinTypes.h"

namespace INTERNAL_IFC {

class IDataInterpreterReader;
class IFileStream;

class IDataTranslatorTracker {
public:
    virtual ~IDataTranslatorTracker() = default;
};

// The entries of a tracker, reached by a dynamic cast of the IDataTranslatorTracker pointer. Entries
// stand in the order of the input. Positions count UTF-16 characters from the start of the input; the
// shift is the length of a run of control characters that became one space (or none at the start of
// a line), or 1 - the length of the text that replaced one character.
class IDataTranslatorShifts {
public:
    virtual ~IDataTranslatorShifts() = default;
    virtual int GetShiftCount() = 0;
    // Leaves both outputs alone for an index out of range.
    virtual void GetShift(int index, LONGLONG* position, LONG* shift) = 0;
};

class IDataScrubber {
public:
    virtual ~IDataScrubber() = default;
    // Reads the input (a reader that delivers UTF-16) to its end, writes the translation to the output
    // and stores the new tracker in *tracker (replacing what it held). S_OK, or a logged failure; what
    // was written and recorded before a failure stays.
    virtual HRESULT Scrub(const std::shared_ptr<IDataInterpreterReader>& input,
                          const std::shared_ptr<IFileStream>& output,
                          std::shared_ptr<IDataTranslatorTracker>* tracker) = 0;
};

}  // namespace INTERNAL_IFC
