#pragma once
// The console of a windowed program run as a command (`orvanel.exe render …`). Windows starts such
// a program without a console, so nothing flashes up when it is started from Explorer; its output
// goes where it was redirected (a file, a pipe), or else to the console of the program that
// started it, if any. While attached, that console shows UTF-8, the bytes the command writes on
// every system, and its own code page is given back afterwards.

class ConsoleAttachment {
  public:
    ConsoleAttachment();
    ~ConsoleAttachment();
    ConsoleAttachment(const ConsoleAttachment&) = delete;
    ConsoleAttachment& operator=(const ConsoleAttachment&) = delete;

  private:
    bool attached_ = false;
    unsigned previous_code_page_ = 0;
};
