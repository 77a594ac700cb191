#pragma once
// A real HTTP server on loopback for the Windows tests, in the test program itself (under Wine
// the Linux tests' server cannot be reached from a Windows program's own process): it takes one
// connection at a time, reads a request's head and answers as told, or stays silent.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ScriptedHttpServer {
  public:
    // `answer` is sent whole after each request's head; an empty one is never sent (the server
    // keeps the connection open and says nothing until it stops).
    explicit ScriptedHttpServer(std::string answer);
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    int port() const { return port_; }
    // The heads of the requests received so far.
    std::vector<std::string> requests() const;

  private:
    void serve();

    std::string answer_;
    unsigned long long listener_;
    int port_ = 0;
    std::atomic<bool> stopping_ = false;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};
