// Writes the C++ source of the code pages that the library holds described, derived through ICU, to
// the file named by its argument.

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "CodePageInternal.h"

namespace PLATFORM {

// Here every page is described through ICU.
const CodePage* BuiltCodePage(UINT)
{
    return nullptr;
}

}  // namespace PLATFORM

namespace {

using PLATFORM::CodePage;
using PLATFORM::SingleBytePage;

// The ANSI page when the registry names none.
constexpr UINT kBuiltPage = 1252;
constexpr size_t kValuesPerLine = 16;
constexpr int kUsageError = 2;
constexpr int kFailure = 1;

template <typename Array>
void WriteArray(std::ofstream& out, const char* name, const Array& values)
{
    out << "    // " << name << "\n    {{";
    for (size_t i = 0; i < values.size(); ++i)
        out << (i % kValuesPerLine == 0 ? "\n        " : " ") << static_cast<unsigned>(values[i]) << ',';
    out << "\n    }},\n";
}

bool Write(const std::string& path, const CodePage& page)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "// Derived through ICU by WriteBuiltCodePages when the library was built.\n"
           "#include \"CodePageInternal.h\"\n\n"
           "namespace PLATFORM {\n"
           "namespace {\n\n"
           "alignas(64) const SingleBytePage kBuiltSingle = {\n";
    WriteArray(out, "toWide", page.single->toWide);
    WriteArray(out, "defined", page.single->defined);
    WriteArray(out, "fromWide", page.single->fromWide);
    out << "};\n\n"
           "const CodePage kBuiltPage = {"
        << page.codePage << ", PageKind::SingleByte, " << (page.asciiTransparent ? "true" : "false")
        << ", &kBuiltSingle, nullptr};\n\n"
           "}  // namespace\n\n"
           "const CodePage* BuiltCodePage(UINT codePage)\n"
           "{\n"
           "    return codePage == kBuiltPage.codePage ? &kBuiltPage : nullptr;\n"
           "}\n\n"
           "}  // namespace PLATFORM\n";
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return kUsageError;
    }
    const std::unique_ptr<CodePage> page = PLATFORM::DescribeCodePage(kBuiltPage);
    if (!page || page->kind != PLATFORM::PageKind::SingleByte) {
        std::fprintf(stderr, "%s: code page %u is no single-byte page here\n", argv[0], kBuiltPage);
        return kFailure;
    }
    const std::unique_ptr<const SingleBytePage> single(page->single);
    // Written under a temporary name, so that a failed run leaves no half file for the build to take.
    const std::string path = argv[1];
    const std::string partial = path + ".partial";
    if (!Write(partial, *page) || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
        std::remove(partial.c_str());
        return kFailure;
    }
    return 0;
}
