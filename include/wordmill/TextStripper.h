#pragma once
// Text strippers: the plain text of a marked-up document (WORDMILL::CreateHTMLStripper,
// WORDMILL::CreateRTFStripper). Lines of stripped text are separated by CR LF.
//
// Ownership: strippers are handed out as std::shared_ptr; input and output stay the caller's and are
// borrowed for the call only.
// Threads: a stripper keeps its scanning state in itself, so it serves one Strip at a time; separate
// strippers may run on separate threads. Each Strip starts afresh: nothing of an earlier text carries over.
//
// The order of the operations is fixed (it is the virtual table's order).

#include <string>

#include "platform/WinTypes.h"

namespace INTERNAL_IFC {

class ITextStripper {
public:
    virtual ~ITextStripper() = default;
    // The HTML stripper replaces output by the text and answers S_OK for any input, however malformed;
    // a failure (memory) is logged and returned with output untouched. The RTF stripper appends the
    // text to output and answers S_OK, or E_FAIL for a document that is not well formed, after
    // appending the text read up to the fault.
    virtual HRESULT Strip(const std::u16string& input, std::u16string& output) = 0;
};

}  // namespace INTERNAL_IFC
