// Plug-in libraries and registry classes: loaded from the application folder only, once.

#include <gtest/gtest.h>

#include <filesystem>

#include "PlugInTestSupport.h"
#include "Wordmill/interpret/plugins/LibraryMgr.h"
#include "common/PathUtil.h"
#include "platform/LastError.h"
#include "platform/Library.h"
#include "wordmill/PlugIn.h"

namespace {

using namespace plugin_tests;
using test_modules::kPlugInsModule;

std::filesystem::path ApplicationFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

std::u16string Backslashed(std::string path)
{
    for (char& ch : path)
        if (ch == '/')
            ch = '\\';
    return std::u16string(path.begin(), path.end());
}

TEST(LibraryMgr, LoadsALibraryOnceWhateverTheCaseOfItsName)
{
    const HMODULE module = GetLibrary(kPlugInsModule);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetLibrary(u"WMTESTPLUGINS.DLL"), module);
    EXPECT_NE(GetProcAddress(module, kCreateInstanceExport), nullptr);
    EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
}

TEST(LibraryMgr, AMissingLibraryIsLoggedOnceAndNeverTriedAgain)
{
    TakeLogTexts();
    // A name that no other test asks for: the library manager remembers for the whole process.
    EXPECT_EQ(GetLibrary(u"WmNeverThere.dll"), nullptr);
    EXPECT_TRUE(AnyHolds(TakeLogTexts(), u"Loading library from install location"));
    EXPECT_EQ(GetLibrary(u"wmneverthere.dll"), nullptr);
    EXPECT_TRUE(TakeLogTexts().empty());
}

TEST(LibraryMgr, NoModuleOutsideTheApplicationFolderIsLoaded)
{
    // A real module where a name with ".." or a separator would reach it: the library manager refuses
    // such a name outright, and the loader would refuse its path.
    TestFolder folder;
    std::filesystem::create_directory(folder.Posix() / "sub");
    for (const auto& copy : {folder.Posix() / "WmStray.so", folder.Posix() / "sub" / "WmStray.so"})
        std::filesystem::copy_file(ApplicationFolder() / "WmTestPlugIns.so", copy);
    const std::u16string upward = Backslashed(std::filesystem::relative(folder.Posix(), ApplicationFolder()).string());
    const std::u16string absolute = folder.Path("WmStray.dll").str();

    for (const std::u16string& name : {upward + u"\\WmStray.dll", upward + u"\\sub\\WmStray.dll"}) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        TakeLogTexts();
        CComPtr<IUnknown> object;
        EXPECT_EQ(CreateFromLibrary(name, test_modules::kPlainLinesClass, object.Receive()), E_INVALIDARG);
        EXPECT_FALSE(object);
        const auto logged = TakeLogTexts();
        EXPECT_TRUE(AnyHolds(logged, u"Checking library name is a plain file name"));
        EXPECT_FALSE(AnyHolds(logged, u"Loading library from install location"));
        // The loader refuses it too: the path that the name makes leads to the copy.
        std::u16string path;
        ASSERT_EQ(GetAppFilePath(name, &path), S_OK);
        EXPECT_EQ(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
    EXPECT_EQ(LoadLibraryExW(absolute.c_str(), nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_NE(LoadLibraryExW(kPlugInsModule, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR), nullptr);
}

TEST(LibraryMgr, MakesObjectsThroughTheLibrarysExport)
{
    struct Case {
        const char16_t* library;
        const char16_t* className;
        HRESULT result;
    };
    const Case cases[] = {
        {kPlugInsModule, test_modules::kPlainLinesClass, S_OK},
        {kPlugInsModule, u"Test.Unknown", CLASS_E_CLASSNOTAVAILABLE},
        {test_modules::kNoExportModule, test_modules::kPlainLinesClass, E_FAIL},
        {u"WmNoSuchModule.dll", test_modules::kPlainLinesClass, E_FAIL},
        // Refused before any lookup, even where the name would lead back into the application folder.
        {u".\\WmTestPlugIns.dll", test_modules::kPlainLinesClass, E_INVALIDARG},
        {u"sub/../WmTestPlugIns.dll", test_modules::kPlainLinesClass, E_INVALIDARG},
        {u"..WmTestPlugIns.dll", test_modules::kPlainLinesClass, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        const std::u16string library(c.library);
        SCOPED_TRACE(std::string(library.begin(), library.end()) + " " +
                     std::to_string(std::u16string(c.className).size()));
        CComPtr<IUnknown> object;
        EXPECT_EQ(CreateFromLibrary(c.library, c.className, object.Receive()), c.result);
        EXPECT_EQ(static_cast<bool>(object), SUCCEEDED(c.result));
    }
    TakeJournal();
}

TEST(ComClasses, AClassOfTheRegistryIsMadeByItsServer)
{
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"wmtest.COMLINES", &clsid), S_OK);
    EXPECT_EQ(clsid, test_modules::kComLinesClsid);
    TakeJournal();
    CComPtr<IExtDataInterpreter> object;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IExtDataInterpreter, object.ReceiveVoid()),
              S_OK);
    object.Release();
    EXPECT_EQ(TakeJournal(), (std::vector<std::u16string>{u"create WmTest.ComLines", u"destroy WmTest.ComLines"}));
    EXPECT_EQ(CLSIDFromProgID(u"WmTest.NoSuchClass", &clsid), CO_E_CLASSSTRING);
}

TEST(ComClasses, AServerThatCannotServeMakesNothing)
{
    struct Case {
        CLSID clsid;
        HRESULT result;
    };
    const Case cases[] = {
        {kOutsideServerClsid, HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)},
        {kNoExportServerClsid, CO_E_ERRORINDLL},
        {test_modules::kMissingFilterClsid, CLASS_E_CLASSNOTAVAILABLE},
        {GUID_NULL, REGDB_E_CLASSNOTREG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clsid.Data4[7]);
        CComPtr<IUnknown> object;
        EXPECT_EQ(CoCreateInstance(c.clsid, nullptr, CLSCTX_ALL, IID_IUnknown, object.ReceiveVoid()), c.result);
        EXPECT_FALSE(object);
    }
}

}  // namespace
