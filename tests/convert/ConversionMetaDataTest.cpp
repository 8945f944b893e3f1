/*
 * Runs conversion meta data objects against real files: loading good and bad documents, saving,
 * and the deletions that follow when an object is destroyed. Load fills in the type, the text
 * files and the attachment list; the object then owns those files, until Detach gives up the
 * document and the text files. Several checks therefore stand after the block in which the object
 * lives. Files named by a document are deleted only in the library's temporary folder, so tests
 * that expect them to go place their scratch folder there.
 */
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "ConvertTestSupport.h"
#include "Spoolkit.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/interpret/convert/ConversionMetaData.h"
#include "common/LogCapture.h"
#include "platform/Paths.h"

using converttest::CopyFixture;
using hosttest::ScratchFolder;

namespace {

// Writes beyond limit bytes fail with EFBIG while it lasts, as on a full disk.
class FileSizeLimit {
public:
    // Lowers only the soft limit, since without privileges a lowered hard limit could not be
    // raised again. The limit holds for the whole process, so other files written in the meantime
    // are bound by it too.
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // SIGXFSZ ends the process by default; with the signal ignored, the write call returns an
        // error instead.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // The limit goes back first, so that the signal stays ignored as long as the limit is in
    // force.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

TEST(ConversionMetaData, AFileThatIsNoMetaDataFailsAndIsKept)
{
    struct Case {
        const char* fixture;  // null: a file that does not exist
        HRESULT result;
        std::u16string_view context;
    };
    const Case cases[] = {
        {nullptr, kMetaFileNotOpened, u"Opening meta data file"},
        {"not-xml.xml", kInconsistentData, u"Parsing meta data file"},
        {"wrong-root.xml", kInconsistentData, u"Finding initial entry"},
        {"count-missing.xml", kInconsistentData, u"Checking embedded ref count is valid"},
        {"second-path-empty.xml", kInconsistentData, u"Checking attachment path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture ? c.fixture : "missing");
        ScratchFolder folder;
        const CStringW path = c.fixture ? CopyFixture(folder, c.fixture) : CStringW(folder.Windows("none.xml"));
        const std::string before = c.fixture ? folder.Read(c.fixture) : "";
        LogCapture log;
        {
            CConversionMetaData metaData;
            EXPECT_EQ(metaData.Load(path), c.result);
            EXPECT_EQ(metaData.GetPath(), path);
            EXPECT_FALSE(metaData.GetTextFile());
            const auto entries = log.Entries();
            ASSERT_FALSE(entries.empty());
            // The first report is the cause's own.
            EXPECT_EQ(entries.front().result, c.result);
            EXPECT_NE(entries.front().text.find(c.context), std::u16string::npos);
        }
        // The object is destroyed by now, so this also shows that a file it could not read is not
        // deleted with it.
        if (c.fixture) {
            EXPECT_EQ(folder.Read(c.fixture), before);
        }
    }
}

TEST(ConversionMetaData, AnEntryReadBeforeAFailureStaysInTheList)
{
    // The folder must lie below the library's temporary folder, or one.txt would stay for that
    // reason alone.
    ScratchFolder folder(converttest::LibraryTempFolder());
    folder.Write("one.txt", "1");
    {
        CConversionMetaData metaData;
        ASSERT_EQ(metaData.Load(CopyFixture(folder, "second-path-empty.xml")), kInconsistentData);
        ASSERT_TRUE(metaData.GetAttachments());
        // The first entry was read before the empty path of the second stopped the load. The list
        // keeps it, and its file is deleted with the object although the load failed.
        EXPECT_EQ(metaData.GetAttachments()->size(), 1u);
    }
    EXPECT_FALSE(folder.Exists("one.txt"));
}

TEST(ConversionMetaData, ALoadedFileGivesItsTextsAndTheObjectOwnsItsFiles)
{
    for (const bool detach : {false, true}) {
        SCOPED_TRACE(detach ? "detached" : "owning");
        ScratchFolder folder(converttest::LibraryTempFolder());
        for (const char* name : {"one&1.txt", "two.txt", "text.meta", "text.txt"})
            folder.Write(name, "x");
        const CStringW path = CopyFixture(folder, "hex-count.xml");
        {
            CConversionMetaData metaData;
            ASSERT_EQ(metaData.Load(path), S_OK);
            EXPECT_EQ(metaData.GetType(), CStringW(u"Composite"));
            ASSERT_TRUE(metaData.GetTextMetaFile() && metaData.GetTextFile());
            EXPECT_EQ(metaData.GetTextMetaFile()->GetPath(), folder.Windows("text.meta"));
            EXPECT_EQ(metaData.GetTextFile()->GetPath(), folder.Windows("text.txt"));
            const auto& list = metaData.GetAttachments();
            ASSERT_TRUE(list);
            EXPECT_EQ(list->GetPrefix(), CStringW(u"Doc&Co"));
            ASSERT_EQ(list->size(), 2u);
            EXPECT_EQ((*list)[0].GetName(), CStringW(u"Budget & plan"));
            EXPECT_EQ((*list)[0].GetRef(), CStringW(u"R-1#"));
            EXPECT_EQ((*list)[0].GetPath(), CStringW(folder.Windows("one&1.txt")));
            EXPECT_TRUE((*list)[1].GetRef().IsEmpty());
            if (detach)
                metaData.Detach();
        }
        // The extracted documents go either way.
        EXPECT_FALSE(folder.Exists("one&1.txt"));
        EXPECT_FALSE(folder.Exists("two.txt"));
        // Exists is compared with detach itself: after Detach the three files must still be there,
        // otherwise they must be gone.
        for (const char* kept : {"hex-count.xml", "text.meta", "text.txt"})
            EXPECT_EQ(folder.Exists(kept), detach) << kept;
    }
}

TEST(ConversionMetaData, OnlyNamedFilesInTheTemporaryFolderAreDeleted)
{
    ScratchFolder outside;
    ScratchFolder inside(converttest::LibraryTempFolder());
    const std::string outsideName = std::filesystem::path(outside.Posix()).filename().string();
    // A path through this link starts in the temporary folder but ends outside it, so a test of
    // the path's text alone would let it pass.
    std::filesystem::create_directory_symlink(outside.Posix(), inside.Posix("link"));
    std::filesystem::create_symlink(outside.Posix("linked.txt"), inside.Posix("alias.txt"));
    const char* const kept[] = {"plain.txt", "escaped.txt", "through-link.txt", "linked.txt", "text.meta", "text.txt"};
    for (const char* name : kept)
        outside.Write(name, "keep");
    inside.Write("extracted.txt", "x");
    const auto windows = [](const std::string& posix) { return hosttest::Narrow(PosixPathToWindows(posix)); };
    // Paths the object must leave alone, each with one log entry. The second climbs out of the
    // temporary folder by its .. steps.
    const std::string left[] = {
        windows(outside.Posix("plain.txt")),
        windows(inside.Posix("../../" + outsideName + "/escaped.txt")),
        windows(inside.Posix("link/through-link.txt")),
        windows(outside.Posix("text.meta")),
        windows(outside.Posix("text.txt")),
    };
    // The count must equal the number of file entries added below, or Load fails.
    std::string xml = "<meta><conversion type='intermediate'><attachments count='5'>";
    for (const std::string& path :
         {left[0], left[1], left[2], windows(inside.Posix("alias.txt")), windows(inside.Posix("extracted.txt"))})
        xml += "<file><name>n</name><path>" + path + "</path></file>";
    xml += "</attachments></conversion><textmeta><path>" + left[3] + "</path></textmeta><textfile><path>" + left[4] +
           "</path></textfile></meta>";
    inside.Write("meta.xml", xml);
    LogCapture log;
    {
        CConversionMetaData metaData;
        ASSERT_EQ(metaData.Load(CStringW(inside.Windows("meta.xml"))), S_OK);
        // A text file outside the folder is still loaded and handed out; only its deletion is
        // refused.
        ASSERT_TRUE(metaData.GetTextFile());
        EXPECT_EQ(hosttest::Narrow(metaData.GetTextFile()->GetPath()), left[4]);
    }
    for (const char* name : kept)
        EXPECT_EQ(outside.Read(name), "keep") << name;
    // A link in the folder goes itself, not what it points to.
    EXPECT_FALSE(std::filesystem::is_symlink(inside.Posix("alias.txt")));
    EXPECT_FALSE(inside.Exists("extracted.txt"));
    EXPECT_FALSE(inside.Exists("meta.xml"));
    // Each refusal is logged once as plain text, not as an error, with the path at its end.
    const auto entries = log.Entries();
    for (const std::string& path : left)
        EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                                [&](const PREFHOLD::LogEntry& entry) {
                                    return entry.kind == PREFHOLD::LogEntryKind::Text &&
                                           entry.text.ends_with(hosttest::U16(path));
                                }),
                  1)
            << path;
}

TEST(ConversionMetaData, ATextMetaPathWithEntitiesSurvivesSaveAndLoad)
{
    ScratchFolder folder;
    folder.Write("meta.xml", "<meta><conversion type=\"intermediate\"/></meta>");
    folder.Write("a&b'c.txt", "x");
    const CStringW path(folder.Windows("meta.xml"));
    CConversionMetaData metaData;
    ASSERT_EQ(metaData.Load(path), S_OK);
    std::shared_ptr<INTERNAL_IFC::ITempFile> textMeta;
    ASSERT_EQ(SPOOLKIT::RegisterTempFile(folder.Windows("a&b'c.txt"), &textMeta), S_OK);
    EXPECT_EQ(metaData.SetTextMeta(textMeta), S_OK);
    ASSERT_EQ(metaData.Save(), S_OK);

    const std::string saved = folder.Read("meta.xml");
    // The new element comes last in "meta", its path escaped twice.
    EXPECT_NE(saved.find("<conversion type=\"intermediate\"/>\n    <textmeta>\n        <path>"), std::string::npos)
        << saved;
    // The ampersand becomes &amp; in the first pass and &amp;amp; in the second; the apostrophe
    // becomes &apos; and then &amp;apos;.
    EXPECT_NE(saved.find("a&amp;amp;b&amp;apos;c.txt</path>"), std::string::npos) << saved;

    // A second object reads the file from disk, which shows that loading undoes both escapes.
    CConversionMetaData reread;
    ASSERT_EQ(reread.Load(path), S_OK);
    ASSERT_TRUE(reread.GetTextMetaFile());
    EXPECT_EQ(reread.GetTextMetaFile()->GetPath(), folder.Windows("a&b'c.txt"));
}

TEST(ConversionMetaData, SaveWithoutADocumentOrWhoseWriteFailsReportsIt)
{
    ScratchFolder folder;
    LogCapture log;
    CConversionMetaData empty;
    EXPECT_EQ(empty.Save(), kInvalidArgument);
    EXPECT_TRUE(log.LoggedOneError(kInvalidArgument, u"Checking for loaded xml doc"));

    // The text is longer than the 16 bytes allowed below, so writing it back must hit the limit.
    folder.Write("meta.xml", "<meta><textfile><path>" + hosttest::Narrow(folder.Windows("t.txt")) +
                                 "</path></textfile><conversion type='composite'/></meta>");
    const std::string before = folder.Read("meta.xml");
    CConversionMetaData metaData;
    ASSERT_EQ(metaData.Load(CStringW(folder.Windows("meta.xml"))), S_OK);
    // Detach keeps the loaded document: Save below still gets as far as writing.
    metaData.Detach();
    // A new capture, so that the error of the first Save does not count below.
    log = LogCapture();
    HRESULT hr = S_OK;
    {
        // The block lifts the limit right after Save, before the results are checked.
        const FileSizeLimit full(16);
        hr = metaData.Save();
    }
    EXPECT_TRUE(FAILED(hr));
    EXPECT_TRUE(log.LoggedOneError(hr, u"Writing meta data file"));
    // The old file stands as it was, and the half-written one is gone.
    EXPECT_EQ(folder.Read("meta.xml"), before);
    // The folder holds meta.xml alone; a leftover partial file would make it 2.
    const auto names = std::distance(std::filesystem::directory_iterator(folder.Posix()), {});
    EXPECT_EQ(names, 1);
}

}  // namespace
