/*
 * Starts other programs with posix_spawnp, giving each the test's environment with extra lines
 * laid over it and, optionally, its output redirected to files. wait_for_exit is the single place
 * that reaps the child. It caches the shell-style status in status_, and running, terminate and
 * the destructor are all built on it. run_command sends a child's standard output to a temporary
 * file and waits up to 30 seconds. It then reads the file back, and throws when the command timed
 * out or exited non-zero.
 */
#include "e2e/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <thread>

// The POSIX process environment, which is read as the base for every child's environment.
extern char** environ;

namespace {

// Keeps the name with its '=', so "PATH=/bin" gives "PATH=". For a line without '=', npos + 1
// wraps to 0 and the result is empty.
std::string name_of(const std::string& line) {
    return line.substr(0, line.find('=') + 1);
}

// This process's environment with `extra` over it. Of two extra lines for one name the later
// wins: a program reads the first, so the earlier one is left out.
std::vector<std::string> merged_environment(const std::vector<std::string>& extra) {
    // True when any extra line from index `after` onward sets the same name.
    const auto set_later = [&](const std::string& name, std::size_t after) {
        for (std::size_t later = after; later < extra.size(); ++later) {
            if (name_of(extra[later]) == name) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::string> merged;
    // An inherited line is dropped when any extra line sets its name, so the extra value is the
    // only one the child sees.
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string line(*entry);
        if (!set_later(name_of(line), 0)) {
            merged.push_back(line);
        }
    }
    // An extra line is kept only when no later one sets its name: {"A=1", "A=2"} keeps just "A=2".
    for (std::size_t index = 0; index < extra.size(); ++index) {
        if (!set_later(name_of(extra[index]), index + 1)) {
            merged.push_back(extra[index]);
        }
    }
    return merged;
}

// The pointers point into `strings`, which must outlive them unchanged. The trailing null ends the
// list, as spawn and exec require.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// A normal exit gives its code. Death by SIGTERM (15) gives 128 + 15 = 143. Anything else gives
// 255.
int shell_status(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 255;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment,
                           const std::optional<std::string>& stdout_path,
                           const std::optional<std::string>& stderr_path) {
    // Copied because c_strings needs mutable character data.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = merged_environment(environment);
    auto arg_pointers = c_strings(args);
    auto env_pointers = c_strings(env);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        throw std::runtime_error("posix_spawn_file_actions_init failed");
    }
    // The files are opened in the child, created or truncated, before the program starts.
    for (const auto& [descriptor, path] :
         {std::pair{STDOUT_FILENO, stdout_path}, std::pair{STDERR_FILENO, stderr_path}}) {
        if (path && posix_spawn_file_actions_addopen(&actions, descriptor, path->c_str(),
                                                     O_WRONLY | O_CREAT | O_TRUNC, 0644) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            throw std::runtime_error("cannot redirect the output of " + argv.front());
        }
    }
    // posix_spawnp searches PATH and returns an error number instead of setting errno. The file
    // actions are destroyed whichever way it ends.
    const int result = posix_spawnp(&pid_, args.front().c_str(), &actions, nullptr,
                                    arg_pointers.data(), env_pointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        throw std::runtime_error("cannot start " + argv.front());
    }
}

ChildProcess::~ChildProcess() {
    if (running()) {
        terminate();
    }
}

// Polls waitpid without blocking every 20 ms until the deadline. Once the child is reaped, status_
// is cached and later calls return it without calling waitpid again. EINTR retries; any other
// waitpid error records 255. A zero timeout makes exactly one poll.
std::optional<int> ChildProcess::wait_for_exit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            status_ = shell_status(status);
        } else if (done < 0 && errno != EINTR) {
            status_ = 255;
        } else if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    return status_;
}

bool ChildProcess::running() {
    return !wait_for_exit(std::chrono::milliseconds(0));
}

// SIGTERM first, with up to 3 seconds to exit, then SIGKILL and another 3 seconds.
void ChildProcess::terminate() {
    if (!running()) {
        return;
    }
    kill(pid_, SIGTERM);
    if (!wait_for_exit(std::chrono::seconds(3))) {
        kill(pid_, SIGKILL);
        wait_for_exit(std::chrono::seconds(3));
    }
}

std::string run_command(const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment) {
    // mkstemp fills in the X's and creates the file. It is closed here because the child reopens
    // it by path.
    char path[] = "/tmp/orvanel-command-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        throw std::runtime_error("cannot make a temporary file");
    }
    close(fd);
    ChildProcess child(argv, environment, std::string(path));
    // The output is read and the file removed even when the command failed. If the command is
    // still running, the child's destructor terminates it when this function returns or throws.
    const auto status = child.wait_for_exit(std::chrono::seconds(30));
    std::string output;
    if (FILE* file = std::fopen(path, "rb")) {
        char buffer[4096];
        std::size_t count = 0;
        while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            output.append(buffer, count);
        }
        std::fclose(file);
    }
    std::remove(path);
    if (!status || *status != 0) {
        throw std::runtime_error("command failed: " + argv.front());
    }
    return output;
}
