#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ToolsTestSupport.h"
#include "Wordmill/interpret/text/CopyLockedFileInterpreter.h"
#include "Wordmill/interpret/text/FileHashInterpreter.h"
#include "Wordmill/linelist/SearchLine.h"
#include "common/LogCapture.h"
#include "host/HostTestSupport.h"
#include "wordmill/FileHash.h"

using namespace INTERNAL_IFC;
using hosttest::ScratchFolder;

namespace {

constexpr char16_t kAbcSha1[] = u"SHA-1:a9993e364706816aba3e25717850c26c9cd0d89d";

// What another program does to keep a file to itself: an exclusive flock on its own open file.
class ForeignLock {
public:
    explicit ForeignLock(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY))
    {
        locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~ForeignLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool IsLocked() const { return locked_; }

private:
    int fd_;
    bool locked_ = false;
};

CStringW FirstLine(IDataInterpreter& interpreter)
{
    const auto line = std::make_shared<CSearchLine>(false);
    return interpreter.GetNextLine(line) == S_OK ? line->TextRecord().GetWideText() : CStringW(u"<no line>");
}

TEST(CopyLockedFile, AFileThatCanBeSharedIsReadInPlace)
{
    ScratchFolder folder;
    folder.Write("abc.txt", "abc");
    const CStringW path(folder.Windows("abc.txt"));
    const auto inner = std::make_shared<toolstest::ScriptedInterpreter>(std::vector<toolstest::ScriptedLine>{});
    CCopyLockedFileInterpreter wrapper(inner);
    EXPECT_EQ(wrapper.Open(path), S_OK);
    EXPECT_EQ(inner->openedPath, path);
    EXPECT_FALSE(wrapper.GetCopy());
    EXPECT_TRUE(toolstest::TempFolderFiles().empty());
}

TEST(CopyLockedFile, ALockedFileIsReadThroughACopyWithItsExtension)
{
    ScratchFolder folder;
    folder.Write("abc.TXT", "abc");
    folder.Write("abc", "abc");
    struct LockCase {
        const char* file;
        std::u16string_view ending;
    };
    const LockCase cases[] = {{"abc.TXT", u".tmp.txt"}, {"abc", u".tmp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ForeignLock lock(folder.Posix(c.file));
        ASSERT_TRUE(lock.IsLocked());
        {
            CCopyLockedFileInterpreter wrapper(std::make_shared<CFileHashInterpreter>(FILEHASH::kSha1, nullptr));
            ASSERT_EQ(wrapper.Open(CStringW(folder.Windows(c.file))), S_OK);
            ASSERT_TRUE(wrapper.GetCopy());
            EXPECT_TRUE(wrapper.GetCopy()->GetPath().ends_with(c.ending));
            EXPECT_EQ(FirstLine(wrapper), CStringW(kAbcSha1));
            EXPECT_EQ(wrapper.Close(), S_OK);
            EXPECT_EQ(toolstest::TempFolderFiles().size(), 1u);
        }
        EXPECT_TRUE(toolstest::TempFolderFiles().empty());
    }
}

TEST(CopyLockedFile, WhatCannotBeCopiedFailsAndLeavesNothing)
{
    ScratchFolder folder;
    ASSERT_EQ(::mkfifo(folder.Posix("pipe.txt").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(folder.Posix("folder.txt").c_str(), 0700), 0);
    for (const char* name : {"missing.txt", "pipe.txt", "folder.txt"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        ASSERT_TRUE(log.HasLog());
        CCopyLockedFileInterpreter wrapper(std::make_shared<CFileHashInterpreter>(FILEHASH::kSha1, nullptr));
        EXPECT_EQ(wrapper.Open(CStringW(folder.Windows(name))), E_FAIL);
        EXPECT_TRUE(log.LoggedOneError(E_FAIL, u"Unable to copy open file to a temp location"));
        EXPECT_FALSE(wrapper.GetCopy());
        EXPECT_TRUE(toolstest::TempFolderFiles().empty());
    }
}

TEST(CopyLockedFile, AnInnerThatFailsToOpenTheCopyLeavesNothing)
{
    ScratchFolder folder;
    folder.Write("abc.txt", "abc");
    ForeignLock lock(folder.Posix("abc.txt"));
    ASSERT_TRUE(lock.IsLocked());
    const auto inner = std::make_shared<toolstest::ScriptedInterpreter>(std::vector<toolstest::ScriptedLine>{});
    inner->openResult = E_ACCESSDENIED;
    LogCapture log;
    CCopyLockedFileInterpreter wrapper(inner);
    EXPECT_EQ(wrapper.Open(CStringW(folder.Windows("abc.txt"))), E_ACCESSDENIED);
    EXPECT_TRUE(log.LoggedOneError(E_ACCESSDENIED, u"Opening inner file with available file"));
    EXPECT_FALSE(wrapper.GetCopy());
    EXPECT_TRUE(toolstest::TempFolderFiles().empty());
}

TEST(CopyLockedFile, SidesTheInnerLacksAnswerAsMissing)
{
    CCopyLockedFileInterpreter wrapper(std::make_shared<CFileHashInterpreter>(FILEHASH::kSha1, nullptr));
    EXPECT_EQ(wrapper.SetParentService(nullptr), S_FALSE);
    EXPECT_FALSE(wrapper.IsTextExtractor());
    EXPECT_FALSE(wrapper.EnableBinaryCheck(true));
    EXPECT_FALSE(wrapper.IsBinary());
    std::shared_ptr<ITempFile> file;
    EXPECT_EQ(wrapper.GetMetaFile(&file), S_FALSE);
    EXPECT_EQ(wrapper.GetTextFile(&file), S_FALSE);
    EXPECT_FALSE(file);
    EXPECT_TRUE(wrapper.ShouldKeepText());
    EXPECT_EQ(wrapper.GetInfo()->GetType(), kInterpreterFileHash);
}

}  // namespace
