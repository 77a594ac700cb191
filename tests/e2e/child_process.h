#pragma once
// Starting, waiting for and stopping other programs from an end-to-end test.

#include <sys/types.h>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

class ChildProcess {
  public:
    // Starts `argv[0]` (searched on PATH) with `environment` added to this process's own.
    // Standard output goes to `stdout_path` and standard error to `stderr_path` when given.
    ChildProcess(const std::vector<std::string>& argv,
                 const std::vector<std::string>& environment = {},
                 const std::optional<std::string>& stdout_path = std::nullopt,
                 const std::optional<std::string>& stderr_path = std::nullopt);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The exit status as a shell sees it (0-255), or nullopt when it is still running after
    // `timeout`; a process ended by a signal gives 128 + the signal number.
    std::optional<int> wait_for_exit(std::chrono::milliseconds timeout);
    bool running();
    void terminate();

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a command to its end and returns its standard output; throws when it fails.
std::string run_command(const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment = {});
