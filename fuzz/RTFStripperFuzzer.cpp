// A document through the RTF stripper (StripperFuzz.h).

#include <cstddef>
#include <cstdint>

#include "StripperFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::StripTwice(WORDMILL::CreateRTFStripper, data, size);
}
