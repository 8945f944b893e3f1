// Writes the C++ source of the wide character tables, derived from the Unicode data, to the file
// named by its argument: the library then holds them as constant data.

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "WideCharTables.h"

namespace {

constexpr size_t kValuesPerLine = 16;
constexpr int kUsageError = 2;
constexpr int kWriteError = 1;

template <typename T>
void WriteTable(std::ofstream& out, const char* name, const T* values)
{
    out << "    // " << name << "\n    {";
    for (size_t i = 0; i < kWideTableSize; ++i) {
        out << (i % kValuesPerLine == 0 ? "\n        " : " ") << static_cast<unsigned>(values[i]) << ',';
    }
    out << "\n    },\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return kUsageError;
    }
    auto tables = std::make_unique<PLATFORM::WideCharTables>();
    PLATFORM::DeriveWideCharTables(tables.get());

    // Written under a temporary name, so that a failed run leaves no half file for the build to take.
    const std::string path = argv[1];
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << "// Derived from the Unicode data by WriteWideCharTables when the library was built.\n"
               "#include \"WideCharTables.h\"\n\n"
               "namespace PLATFORM {\n\n"
               "alignas(64) const WideCharTables kBuiltWideCharTables = {\n";
        WriteTable(out, "types", tables->types);
        WriteTable(out, "lower", tables->lower);
        WriteTable(out, "upper", tables->upper);
        out << "    " << (tables->nearLowerByDistance ? "true" : "false") << ",\n};\n\n}  // namespace PLATFORM\n";
        if (!out.flush()) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], partial.c_str());
            std::remove(partial.c_str());
            return kWriteError;
        }
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
        std::remove(partial.c_str());
        return kWriteError;
    }
    return 0;
}
