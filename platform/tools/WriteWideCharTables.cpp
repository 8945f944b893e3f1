// Writes the C++ source of the wide character tables, derived from the Unicode data, to the file
// named by its argument: the library then holds them as constant data.

#include <memory>
#include <ostream>

#include "DerivedSource.h"
#include "WideCharTables.h"

int main(int argc, char** argv)
{
    if (!DERIVED::HasOutputArgument(argc, argv))
        return DERIVED::kUsageError;
    auto tables = std::make_unique<PLATFORM::WideCharTables>();
    PLATFORM::DeriveWideCharTables(tables.get());
    return DERIVED::WriteSourceFile(argv[0], argv[1], [&](std::ostream& out) {
        out << "// Derived from the Unicode data by WriteWideCharTables when the library was built.\n"
               "#include \"WideCharTables.h\"\n\n"
               "namespace PLATFORM {\n\n"
               "alignas(64) const WideCharTables kBuiltWideCharTables = {\n";
        DERIVED::WriteValues(out, "types", tables->types, kWideTableSize, "{", "}");
        DERIVED::WriteValues(out, "lower", tables->lower, kWideTableSize, "{", "}");
        DERIVED::WriteValues(out, "upper", tables->upper, kWideTableSize, "{", "}");
        out << "    " << (tables->nearLowerByDistance ? "true" : "false") << ",\n};\n\n}  // namespace PLATFORM\n";
        return true;
    });
}
