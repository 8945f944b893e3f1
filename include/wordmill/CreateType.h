#pragma once
// Create types: how the interpreter of an item is chosen. The low byte is the kind, the second byte
// the pass: the position of a registered candidate in the order of its extension (1 the first,
// 2 the second, 0 both in turn).

namespace INTERNAL_IFC {

inline constexpr int kCreateHash = 1;                 // the text object's hash interpreter
inline constexpr int kCreateDefault = 2;              // the default interpreter; any unknown kind too
inline constexpr int kCreateRegisteredOrDefault = 3;  // the registered interpreter, else the default one
inline constexpr int kCreateRegisteredOnly = 4;       // a registered interpreter or none

inline constexpr int kPassBoth = 0;
inline constexpr int kPassFirst = 1;
inline constexpr int kPassSecond = 2;

inline constexpr int kCreateKindMask = 0xFF;
inline constexpr int kCreatePassShift = 8;

constexpr int MakeCreateType(int kind, int pass)
{
    return (pass << kCreatePassShift) | kind;
}
constexpr int GetCreateKind(int createType)
{
    return createType & kCreateKindMask;
}
constexpr int GetCreatePass(int createType)
{
    return (createType >> kCreatePassShift) & kCreateKindMask;
}

}  // namespace INTERNAL_IFC
