/*
 * Starts a program in a child process, drains its two output pipes side by side under a time
 * limit, and hands back the text with the exit code. RunCommand goes through RunProgram with the
 * path that CommandPath finds, so both give results of the same form. A test fills a CTree first
 * and passes its root as the folder to run in; the tree goes from the disk when the object does.
 */
#include "CommandRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

extern char** environ;

namespace {

// A command that takes longer than this is taken to hang, and killed.
constexpr auto kTimeLimit = std::chrono::seconds(60);
// The wait for output ends at least this often, so the time limit is noticed even while the
// program writes nothing.
constexpr int kPollMilliseconds = 100;
constexpr size_t kReadBlock = 65536;

// A newline at the end adds no empty line: "a\n\nb\n" gives "a", "" and "b", and empty text gives
// no lines. A carriage return stays part of its line.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

std::vector<std::string> CommandResult::OutLines() const
{
    return SplitLines(out);
}

std::vector<std::string> CommandResult::SortedOutLines() const
{
    auto lines = OutLines();
    std::sort(lines.begin(), lines.end());
    return lines;
}

CommandResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                         const std::vector<std::string>& env, bool readOnlyFirstLine, const std::string& interruptOn)
{
    int outPipe[2];
    int errPipe[2];
    // Without its pipes nothing is started, and the exit code keeps its default of -1.
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        return {};
    // An entry given replaces the inherited one of its name: with both, which one a reader sees depends
    // on how it looks.
    const auto givenName = [&env](std::string_view entry) {
        // "A=1" and "A=2" both have the name "A". An entry without '=' is all name, since find
        // then gives npos.
        const std::string_view name = entry.substr(0, entry.find('='));
        return std::any_of(env.begin(), env.end(),
                           [name](std::string_view given) { return given.substr(0, given.find('=')) == name; });
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (!givenName(*entry))
            environment.emplace_back(*entry);
    environment.insert(environment.end(), env.begin(), env.end());
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // These pointers lead into the strings of environment, which must not change from here until
    // execve has read them.
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        close(outPipe[0]);
        close(errPipe[0]);
        close(outPipe[1]);
        close(errPipe[1]);
        // 127 stands for a program that was never started, as in a shell: the folder could not be
        // entered or execve came back.
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // The parent's write ends must go, or the pipes would never report their end and the loop
    // below would run into the time limit.
    close(outPipe[1]);
    close(errPipe[1]);

    CommandResult result;
    pollfd fds[] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* targets[] = {&result.out, &result.err};
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    int open = 2;
    bool killed = false;
    bool interrupted = false;
    char buffer[kReadBlock];
    while (open > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            killed = true;
            break;
        }
        // 0 is a wait that ran out and a negative value a failed one; both go back to the time
        // check.
        if (poll(fds, 2, kPollMilliseconds) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP)) == 0)
                continue;
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0)
                targets[i]->append(buffer, static_cast<size_t>(got));
            // The whole text so far is searched, not just the new block, so a text split over two
            // reads is still found.
            if (!interruptOn.empty() && !interrupted && result.err.find(interruptOn) != std::string::npos) {
                kill(child, SIGINT);
                interrupted = true;
            }
            // A block may hold more than one line, so out can go past the first newline. Closing
            // the pipe is what makes the program's later writes fail.
            const bool firstLineDone = i == 0 && readOnlyFirstLine && result.out.find('\n') != std::string::npos;
            if (got <= 0 || firstLineDone) {
                close(fds[i].fd);
                // poll passes over a negative descriptor, so the other pipe can be read on alone.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& fd : fds)
        if (fd.fd >= 0)
            close(fd.fd);
    int status = 0;
    waitpid(child, &status, 0);
    // A program ended by a signal also gives -1, even when the signal did not come from here.
    result.exitCode = !killed && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string CommandPath()
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "wordmill").string();
}

CommandResult RunCommand(const std::vector<std::string>& args, const std::string& folder,
                         const std::vector<std::string>& env, bool readOnlyFirstLine, const std::string& interruptOn)
{
    return RunProgram(CommandPath(), args, folder, env, readOnlyFirstLine, interruptOn);
}

CTree::CTree()
{
    // mkdtemp writes the name it chose over the X's, so the pattern has to be a string of its own
    // that can be changed.
    std::string pattern = (std::filesystem::temp_directory_path() / "wordmill-command-XXXXXX").string();
    if (mkdtemp(pattern.data()))
        root_ = pattern;
}

CTree::~CTree()
{
    // Each folder gets its permissions back before increment tries to enter it. With nofollow, a
    // link in the tree does not change the file it leads to.
    std::error_code ignored;
    // Folders made unreadable by a test are readable again first, so that they can be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(
             root_, std::filesystem::directory_options::skip_permission_denied, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow,
                                     ignored);
    std::filesystem::remove_all(root_, ignored);
}

void CTree::Write(const std::string& relative, const std::string& bytes) const
{
    const auto path = std::filesystem::path(root_) / relative;
    std::filesystem::create_directories(path.parent_path());
    // The string is written by its size, so zero bytes arrive too, and the unnamed stream is
    // closed at the end of the statement, before any command runs.
    std::ofstream(path, std::ios::binary) << bytes;
}
