// The set-up exports as the host calls them: translation files loaded from a path or from the host's
// language folder, and the translation of single strings.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Paths.h"
#include "platform/Registry.h"
#include "support/TestFolder.h"
#include "wordmill/Wordmill.h"

namespace {

namespace fs = std::filesystem;

constexpr HRESULT kBadXml = MakeHResult(0x80040612);

CStringW DataFile(const std::string& name)
{
    return CStringW(PosixPathToWindows(std::string(WORDMILL_TEST_DATA) + "/text/" + name));
}

// The Windows form of a temporary folder, for a hive value; temporary paths are ASCII.
std::string WindowsFolder(const fs::path& folder)
{
    const std::u16string wide = PosixPathToWindows(folder.string());
    return std::string(wide.begin(), wide.end());
}

std::u16string Clean(std::u16string text, bool quoteFolding = false)
{
    CStringW string(std::move(text));
    EXPECT_EQ(WORDMILL::CleanInput(&string, quoteFolding), S_OK);
    return string.str();
}

// Every test leaves the process with an empty translation list, as the library starts.
class TextSetup : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_GE(WORDMILL::SetCharTranslationFile(DataFile("reading_char_trans_empty.xml")), 0);
        EXPECT_EQ(Clean(u"\u00E4&"), u"\u00E4&");
    }
};

TEST_F(TextSetup, TranslationFileChangesWhatCleanInputGives)
{
    EXPECT_EQ(Clean(u"\u00E4 & b"), u"\u00E4 & b");
    EXPECT_GE(WORDMILL::SetCharTranslationFile(DataFile("reading_char_trans.xml")), 0);
    EXPECT_EQ(Clean(u"\u00E4 & b"), u"a + b");
}

TEST_F(TextSetup, ReloadingAFileKeepsItsOwnPairs)
{
    // The file writes its "ä" literally; the second load reads it while its own pairs are in force.
    for (const int load : {1, 2}) {
        EXPECT_GE(WORDMILL::SetCharTranslationFile(DataFile("reading_char_trans.xml")), 0);
        EXPECT_EQ(Clean(u"b\u00E4r & b"), u"bar + b") << "load " << load;
    }
}

TEST_F(TextSetup, TranslationFileIsReadWithoutCharacterReplacements)
{
    // A no-break space and a ligature written literally name themselves, not a space and an "f".
    const TestFolder folder;
    const CStringW path = folder.Write("char_trans.xml",
                                       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<translate>\n"
                                       "  <char from=\"\xC2\xA0\" to=\"_\"/>\n"
                                       "  <char from=\"\xEF\xAC\x81\" to=\"x\"/>\n"
                                       "</translate>\n");
    ASSERT_GE(WORDMILL::SetCharTranslationFile(path), 0);
    EXPECT_EQ(Clean(u"a\u00A0b \uFB01f"), u"a_b xf");
}

TEST_F(TextSetup, BadFilesLeaveTheListInForce)
{
    ASSERT_GE(WORDMILL::SetCharTranslationFile(DataFile("reading_char_trans.xml")), 0);
    EXPECT_EQ(WORDMILL::SetCharTranslationFile(DataFile("reading_not_xml.xml")), kBadXml);
    EXPECT_LT(WORDMILL::SetCharTranslationFile(DataFile("reading_no_such_file.xml")), 0);
    EXPECT_EQ(Clean(u"\u00E4&"), u"a+");
}

TEST_F(TextSetup, InitTextSetupLoadsTheFileOfTheLanguageFolder)
{
    const fs::path folder = fs::temp_directory_path() / ("wm-text-setup-" + std::to_string(getpid()));
    const fs::path hive = folder / "user.ini";
    fs::create_directories(folder);
    std::ofstream(hive) << "[Software\\Quarrow\\Delvewright]\nLanguageFolder=" << WindowsFolder(folder) << "\n";
    SetRegistryHiveFiles("", hive.string());

    EXPECT_EQ(WORDMILL::InitTextSetup(), S_OK);  // no file: nothing to do
    EXPECT_EQ(Clean(u"\u00E4"), u"\u00E4");
    fs::copy_file(std::string(WORDMILL_TEST_DATA) + "/text/reading_char_trans.xml", folder / "char_trans.xml");
    EXPECT_GE(WORDMILL::InitTextSetup(), 0);
    EXPECT_EQ(Clean(u"\u00E4"), u"a");

    ResetRegistryHiveFiles();
    fs::remove_all(folder);
}

TEST_F(TextSetup, CleanInputNormalisesOneString)
{
    const struct {
        std::u16string_view text;
        bool quoteFolding;
        std::u16string_view clean;
    } cases[] = {
        {u"", false, u""},
        {u"one\ntwo\rthree\r\n", false, u"one\r\ntwo\r\nthree\r\n"},
        {u"tab\there\x01\x02gone\fff \uFB01ne\u00A0x", false, u"tab\there gone ff fine x"},
        {u"\u2018quoted\u2019 \u201Cword\u201D", false, u"\u2018quoted\u2019 \u201Cword\u201D"},
        {u"\u2018quoted\u2019 \u201Cword\u201D", true, u"'quoted' \"word\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Clean(std::u16string(c.text), c.quoteFolding), c.clean);
    EXPECT_EQ(WORDMILL::CleanInput(nullptr, false), E_POINTER);
}

}  // namespace
