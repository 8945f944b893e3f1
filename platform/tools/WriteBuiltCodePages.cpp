// Writes the C++ source of the code pages that the library holds described, derived through ICU, to
// the file named by its argument.

#include <cstdio>
#include <memory>
#include <ostream>

#include "CodePageInternal.h"
#include "DerivedSource.h"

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

template <typename Array>
void WriteArray(std::ostream& out, const char* name, const Array& values)
{
    DERIVED::WriteValues(out, name, values.data(), values.size(), "{{", "}}");
}

bool Write(std::ostream& out, const CodePage& page)
{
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
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!DERIVED::HasOutputArgument(argc, argv))
        return DERIVED::kUsageError;
    const std::unique_ptr<CodePage> page = PLATFORM::DescribeCodePage(kBuiltPage);
    if (!page || page->kind != PLATFORM::PageKind::SingleByte) {
        std::fprintf(stderr, "%s: code page %u is no single-byte page here\n", argv[0], kBuiltPage);
        return DERIVED::kFailure;
    }
    const std::unique_ptr<const SingleBytePage> single(page->single);
    return DERIVED::WriteSourceFile(argv[0], argv[1], [&](std::ostream& out) { return Write(out, *page); });
}
