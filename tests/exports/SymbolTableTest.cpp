// The shared library's dynamic symbol table, read from the loaded file itself: the exports of
// namespace WORDMILL are all it defines for others, so nothing internal can be reached or interposed.

#include <cxxabi.h>
#include <elf.h>
#include <link.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "wordmill/Wordmill.h"

namespace {

// Only the start of a file name is compared with this, so a name with a version suffix fits as
// well.
constexpr const char* kLibraryName = "libwordmill.so";
constexpr std::string_view kExportNamespace = "WORDMILL::";

// One name for each export, an overload once for each of its forms.
const std::vector<std::string> kExports = {
    "AddLongPathPrefix",
    "CleanInput",
    "CreateContainerPathMgr",
    "CreateConversionMetaData",
    "CreateConversionPageOffset",
    "CreateConvertFileMgr",
    "CreateDataScrubber",
    "CreateExpressionEngine",
    "CreateFileListMgr",
    "CreateHTMLStripper",
    "CreateLanguageService",
    "CreateLineMgr",
    "CreateLinelist",
    "CreateOpenFile",
    "CreateOpenFile",
    "CreateOpenFileError",
    "CreateOutputEncoder",
    "CreatePathSearch",
    "CreatePatternMatcher",
    "CreateRTFStripper",
    "CreateResultList",
    "CreateSearchContentStats",
    "CreateSearchTermMgr",
    "CreateSearchTermProvider",
    "CreateSortOrder",
    "CreateSortOrder",
    "CreateSpecialFolderMgr",
    "CreateTextLine",
    "CreateTransformEngine",
    "HashFile",
    "InitTextLibData",
    "InitTextLibData",
    "InitTextSetup",
    "LoadTextFile",
    "LoadTextFile",
    "SaveText",
    "SaveText",
    "SaveText",
    "SetCharTranslationFile",
};
// The count is kept apart from the list, so adding or removing a name in `kExports` alone fails
// the test until this number is changed too.
constexpr size_t kExportCount = 39;

struct Symbol {
    std::string name;  // demangled
    unsigned char type;
};

// Callback for `dl_iterate_phdr`: returning 0 moves on to the next loaded module, and any other
// value ends the walk. The path goes out through `found`, which must point to a `std::string`.
int FindLibrary(dl_phdr_info* info, size_t, void* found)
{
    const std::string name = info->dlpi_name ? info->dlpi_name : "";
    const size_t slash = name.rfind('/');
    // The comparison starts after the last slash. For `/opt/lib/libwordmill.so.1` the slash is at
    // 8, so 14 characters from position 9 are compared and the suffix is ignored.
    if (name.compare(slash == std::string::npos ? 0 : slash + 1, std::strlen(kLibraryName), kLibraryName) != 0)
        return 0;
    *static_cast<std::string*>(found) = name;
    return 1;
}

// The file this process loaded the library from.
std::string LoadedLibraryPath()
{
    std::string path;
    // If no module fits, `path` stays empty, and the test checks for that.
    dl_iterate_phdr(&FindLibrary, &path);
    return path;
}

std::string Demangle(const char* name)
{
    int status = 0;
    // `__cxa_demangle` returns memory from `malloc`, so it has to be released with `free` and not
    // with `delete`.
    const std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                            &std::free);
    // A name that is not a mangled C++ name comes back unchanged. It then fails the namespace
    // check in the test, and the message shows it as it stands in the file.
    return status == 0 && plain ? std::string(plain.get()) : std::string(name);
}

template <typename T>
bool ReadAt(const std::vector<char>& file, size_t offset, T* out)
{
    // The offset is checked first, so that the unsigned subtraction cannot wrap. A value reaching
    // past the end is refused and `out` is left untouched.
    if (offset > file.size() || file.size() - offset < sizeof(T))
        return false;
    // Copying the bytes avoids reading a `T` through a pointer that may not be aligned for it.
    std::memcpy(out, file.data() + offset, sizeof(T));
    return true;
}

// The symbols that the file defines for other modules: global, weak and unique symbols of its
// .dynsym that are not undefined.
std::vector<Symbol> ExportedSymbols(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Elf64_Ehdr header{};
    // The magic bytes and the class are checked before anything else is used, because the
    // structures here are the 64-bit ones. A file that cannot be opened reads as empty and fails
    // at this point too.
    if (!ReadAt(file, 0, &header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64)
        return {};
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    for (size_t i = 0; i < sections.size(); ++i)
        if (!ReadAt(file, header.e_shoff + i * header.e_shentsize, &sections[i]))
            return {};
    std::vector<Symbol> symbols;
    for (const Elf64_Shdr& table : sections) {
        // For a dynamic symbol table `sh_link` is the index of the section holding its names, so
        // it must be in range before it is used as an index.
        if (table.sh_type != SHT_DYNSYM || table.sh_link >= sections.size())
            continue;
        const Elf64_Shdr& names = sections[table.sh_link];
        for (size_t offset = table.sh_offset; offset + sizeof(Elf64_Sym) <= table.sh_offset + table.sh_size;
             offset += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol{};
            // A broken entry discards everything read so far. The test treats an empty result as a
            // failure, so a partial table cannot pass for a complete one.
            if (!ReadAt(file, offset, &symbol) || symbol.st_name >= names.sh_size)
                return {};
            const unsigned char binding = ELF64_ST_BIND(symbol.st_info);
            // Undefined symbols are what the library imports from others, and local ones are not
            // visible outside it. Neither counts as an export.
            if (symbol.st_shndx == SHN_UNDEF || binding == STB_LOCAL)
                continue;
            const char* name = file.data() + names.sh_offset + symbol.st_name;
            // The name is about to be read as a C string, so its terminating zero must lie within
            // the name table.
            if (std::memchr(name, '\0', names.sh_size - symbol.st_name) == nullptr)
                return {};
            symbols.push_back({Demangle(name), static_cast<unsigned char>(ELF64_ST_TYPE(symbol.st_info))});
        }
    }
    return symbols;
}

TEST(SymbolTable, TheLibraryExportsTheWordmillFunctionsAndNothingElse)
{
    // Referencing an export makes sure the library is loaded however the test program was linked.
    ASSERT_TRUE(WORDMILL::CreateFileListMgr());
    const std::string path = LoadedLibraryPath();
    ASSERT_FALSE(path.empty()) << "no " << kLibraryName << " in the process";
    const auto symbols = ExportedSymbols(path);
    ASSERT_FALSE(symbols.empty()) << "no dynamic symbols read from " << path;

    std::vector<std::string> exports;
    for (const Symbol& symbol : symbols) {
        // `rfind` with position 0 only accepts the namespace at the very start. A symbol demangled
        // as `typeinfo for WORDMILL::X` is therefore reported, as is any data object.
        const bool isExport = symbol.type == STT_FUNC && symbol.name.rfind(kExportNamespace, 0) == 0;
        EXPECT_TRUE(isExport) << "exported, but not an export: " << symbol.name;
        // The name is cut out between the namespace and the first parenthesis:
        // `WORDMILL::HashFile(...)` gives `HashFile`. Overloads lose their parameters, so each
        // form adds the same name once more.
        if (isExport)
            exports.push_back(
                symbol.name.substr(kExportNamespace.size(), symbol.name.find('(') - kExportNamespace.size()));
    }
    auto expected = kExports;
    ASSERT_EQ(expected.size(), kExportCount);
    // The order in the symbol table carries no meaning, so both sides are sorted. Repeated names
    // stay in, which means that a lost overload shows up as a difference.
    std::sort(expected.begin(), expected.end());
    std::sort(exports.begin(), exports.end());
    EXPECT_EQ(exports, expected);
}

}  // namespace
