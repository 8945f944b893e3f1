#pragma once
// A document through a text stripper: UTF-8 text, every stray byte kept as a lone surrogate. The
// stripper must answer for any input without faulting, and a second Strip must start afresh.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "wordmill/Wordmill.h"

namespace fuzz {

// create is the export that makes the stripper (WORDMILL::CreateHTMLStripper or CreateRTFStripper); a
// target makes one stripper and keeps it for every input.
inline int StripTwice(HRESULT (*create)(std::shared_ptr<INTERNAL_IFC::ITextStripper>*), const uint8_t* data,
                      size_t size)
{
    static const std::shared_ptr<INTERNAL_IFC::ITextStripper> stripper = [create] {
        std::shared_ptr<INTERNAL_IFC::ITextStripper> made;
        create(&made);
        return made;
    }();
    const std::u16string input = Widen(Bytes(data, size));
    std::u16string first;
    const HRESULT firstResult = stripper->Strip(input, first);
    std::u16string second;
    const HRESULT secondResult = stripper->Strip(input, second);
    // The same input gives the same text: nothing of the earlier Strip carries over.
    if (firstResult != secondResult || first != second)
        __builtin_trap();
    ClearHostLog();
    return 0;
}

}  // namespace fuzz
