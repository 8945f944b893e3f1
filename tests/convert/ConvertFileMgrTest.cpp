/*
 * Drives the file conversion manager over settings that name a working test converter, a class
 * that cannot be made and a text converter. HasConverter tells whether a path's extension can be
 * converted; ConvertFile makes the output and a result that holds the temporary files. Those files
 * live as long as the result does, so the tests count them while it exists, and TearDown expects
 * an empty folder once it is gone.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ConvertTestSupport.h"
#include "Spoolkit.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/interpret/convert/ConvertFileMgr.h"
#include "common/LogCapture.h"
#include "text/tools/ToolsTestSupport.h"

using converttest::Progress;
using hosttest::ScratchFolder;
using INTERNAL_IFC::CONVERT_S_HAS_CONVERTER;
using INTERNAL_IFC::CONVERT_S_NO_CONVERTER;
using INTERNAL_IFC::IConvertFileResult;

namespace {

// With no file a placeholder is returned; reading it gives an empty text, so a comparison fails
// instead of the test crashing.
std::string PosixOf(const std::shared_ptr<INTERNAL_IFC::ITempFile>& file)
{
    std::string posix;
    return file && WindowsPathToPosix(file->GetPath(), &posix) ? posix : std::string("<no file>");
}

// A manager over two records of file converters: the test converter for fcv and fcx, then a class
// that its module does not make, which takes fcx over. Every test leaves the temporary folder empty.
class ConvertFileMgrTest : public ::testing::Test {
protected:
    // The order of the records matters: the first two both list fcx, and the later one gets it.
    // Extensions match whatever their case.
    ConvertFileMgrTest()
        : manager_(converttest::MakeSettings(
              converttest::ConverterRecord(1, u"fileconverter", test_converters::kFileConverterClass, u"fcv,FCX",
                                           u"pdf") +
              converttest::ConverterRecord(2, u"fileconverter", u"Test.Unknown", u"fcx", u"pdf") +
              converttest::ConverterRecord(3, u"textconverter", test_converters::kTextConverterClass, u"tcv")))
    {
    }
    // Runs after the test's locals are destroyed but before folder_ and manager_ are.
    void TearDown() override { EXPECT_EQ(toolstest::TempFolderFiles(), std::vector<std::string>()); }

    CStringW Source(const std::string& name, const std::string& content)
    {
        folder_.Write(name, content);
        return CStringW(folder_.Windows(name));
    }

    ScratchFolder folder_;
    CConvertFileMgr manager_;
};

TEST_F(ConvertFileMgrTest, OnlyAConverterThatCanBeMadeCounts)
{
    LogCapture log;
    struct Case {
        const char16_t* path;
        HRESULT result;
    };
    // The order counts, as the cases share one manager: a.fcx makes it try the class and fail,
    // after which b.fcx finds no converter at all.
    const Case cases[] = {
        {u"C:\\docs\\a.FCV", CONVERT_S_HAS_CONVERTER},
        {u"C:\\docs\\a.tcv", CONVERT_S_NO_CONVERTER},  // a text converter converts no files
        {u"C:\\docs\\a", CONVERT_S_NO_CONVERTER},
        {u"C:\\docs\\a.fcx", CLASS_E_CLASSNOTAVAILABLE},  // the later record took it over
        {u"C:\\docs\\b.fcx", CONVERT_S_NO_CONVERTER},     // and failed for good
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager_.HasConverter(c.path), c.result) << hosttest::Narrow(c.path);
    EXPECT_TRUE(converttest::AnyLogged(log, CLASS_E_CLASSNOTAVAILABLE, u"Test.Unknown"));
}

TEST_F(ConvertFileMgrTest, AConversionWritesAFreshTemporaryFileNamedAfterTheFormat)
{
    // The lines of the source steer the test converter; textfile makes it deliver text files as
    // well.
    const CStringW source = Source("a.fcv", "content\ntextfile\n");
    std::shared_ptr<IConvertFileResult> result;
    ASSERT_EQ(manager_.ConvertFile(source, u"pdf", &result, nullptr), S_OK);
    ASSERT_TRUE(result);
    const std::u16string converted = result->GetConvertedFile()->GetPath();
    std::u16string tempFolder;
    ASSERT_EQ(SPOOLKIT::GetQKWTempPath(&tempFolder), S_OK);
    EXPECT_TRUE(converted.starts_with(tempFolder + u"Flt_")) << hosttest::Narrow(converted);
    EXPECT_TRUE(converted.ends_with(u".tmp.pdf")) << hosttest::Narrow(converted);
    EXPECT_EQ(converttest::ReadPosixFile(PosixOf(result->GetConvertedFile())), "pdf:content\ntextfile\n");
    // The plug-in's meta data named a text file and a text-meta file; the meta data file itself is gone.
    ASSERT_TRUE(result->GetTextFile() && result->GetTextMetaFile());
    EXPECT_EQ(result->GetTextFile()->GetPath(), converted + u".txt");
    EXPECT_EQ(converttest::ReadPosixFile(PosixOf(result->GetTextMetaFile())), "meta");
    // The converted file, its text file and the text-meta file, kept by the result still in scope.
    EXPECT_EQ(toolstest::TempFolderFiles().size(), 3u);
}

TEST_F(ConvertFileMgrTest, MetaDataThatCannotBeReadLeavesAResultWithoutTextFiles)
{
    const CStringW source = Source("a.fcv", "content\nbadmeta\n");
    LogCapture log;
    std::shared_ptr<IConvertFileResult> result;
    // A bad meta data file does not fail the conversion; the error is only logged, with the
    // source's path.
    ASSERT_EQ(manager_.ConvertFile(source, u"pdf", &result, nullptr), S_OK);
    EXPECT_FALSE(result->GetTextFile());
    EXPECT_FALSE(result->GetTextMetaFile());
    EXPECT_TRUE(converttest::AnyLogged(log, kInconsistentData, u"Meta data could not be processed: " + source.str()));
    // The converted file alone is left; the meta data file that could not be read has been
    // removed.
    EXPECT_EQ(toolstest::TempFolderFiles().size(), 1u);
}

TEST_F(ConvertFileMgrTest, AFailedConversionLeavesNoResultAndNoFile)
{
    const CStringW plain = Source("a.fcv", "content\n");
    Progress cancelled(true);
    struct Case {
        const char* name;
        CStringW source;
        const char16_t* format;
        INTERNAL_IFC::IWorkProgress* progress;
        HRESULT result;
    };
    // The format becomes part of a file name, so a separator or .. in it is refused. This comes
    // before the search for a converter: b.doc has none, yet gives E_INVALIDARG instead of
    // kMissingInput.
    const Case cases[] = {
        {"no converter", Source("a.doc", "x"), u"pdf", nullptr, kMissingInput},
        {"parent folder", plain, u"..\\..\\x", nullptr, E_INVALIDARG},
        {"separator", plain, u"pdf/x", nullptr, E_INVALIDARG},
        {"dots", plain, u"..", nullptr, E_INVALIDARG},
        {"refused before the converter is looked for", Source("b.doc", "x"), u"a\\b", nullptr, E_INVALIDARG},
        {"plug-in fails", Source("f.fcv", "fail\n"), u"pdf", nullptr, E_FAIL},
        {"cancelled", Source("c.fcv", "cancel\n"), u"pdf", &cancelled, E_ABORT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<IConvertFileResult> result;
        EXPECT_EQ(manager_.ConvertFile(c.source, c.format, &result, c.progress), c.result);
        EXPECT_FALSE(result);
        EXPECT_TRUE(toolstest::TempFolderFiles().empty());
    }
    // The count shows that the progress object was really asked, and not just that E_ABORT came
    // back.
    EXPECT_GT(cancelled.checks, 0);
}

}  // namespace
