#pragma once
// What the programs that derive a source of the layer share: tables written as rows of numbers, and
// the file written under a temporary name, so that a failed run leaves no half file for the build to
// take.

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

namespace DERIVED {

inline constexpr size_t kValuesPerLine = 16;
inline constexpr int kFailure = 1;
inline constexpr int kUsageError = 2;

// The values as one initialiser between open and close ("{" and "}" for an array, "{{" and "}}" for a
// std::array), after a comment that names them.
template <typename Value>
void WriteValues(std::ostream& out, const char* name, const Value* values, size_t count, const char* open,
                 const char* close)
{
    out << "    // " << name << "\n    " << open;
    for (size_t i = 0; i < count; ++i)
        out << (i % kValuesPerLine == 0 ? "\n        " : " ") << static_cast<unsigned>(values[i]) << ',';
    out << "\n    " << close << ",\n";
}

// Whether the program was given its one argument, the file to write; says how to call it when not.
inline bool HasOutputArgument(int argc, char** argv)
{
    if (argc == 2)
        return true;
    std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
    return false;
}

// Writes the file through write, which answers whether it wrote everything; kFailure, with a message,
// when it did not or the file cannot take its name, else 0.
inline int WriteSourceFile(const char* program, const std::string& path,
                           const std::function<bool(std::ostream&)>& write)
{
    const std::string partial = path + ".partial";
    bool written = false;
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        written = write(out) && static_cast<bool>(out.flush());
    }
    if (!written || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", program, path.c_str());
        std::remove(partial.c_str());
        return kFailure;
    }
    return 0;
}

}  // namespace DERIVED
