#pragma once
// The window manager's texts ("open.Title", "close.Title", "click.Title.3")
// and the level each start loads ("level.pack01.level02"), one a line, written to the file the environment variable KELVANE_EVENT_LOG
// names, so a script driving the real game window can follow what opens and
// closes. Without the variable nothing is written. Each line is flushed as it
// is written.
#include <cstdio>
#include <string>

class KCWindowManager;

class gcEventLog {
public:
    static constexpr const char* kVariable = "KELVANE_EVENT_LOG";

    // The process's log: the variable is read once, on first use (the
    // settings start-up), and the file it names is created or emptied.
    static gcEventLog& Instance();

    // A log writing to `path` (created or emptied); inactive for a null or
    // empty path, or a file that cannot be opened (one line on stderr).
    explicit gcEventLog(const char* path);
    ~gcEventLog();
    gcEventLog(const gcEventLog&) = delete;
    gcEventLog& operator=(const gcEventLog&) = delete;

    bool Active() const { return file_ != nullptr; }
    // Makes the log the manager's listener when active; leaves it alone else.
    void Connect(KCWindowManager& windows);
    void Write(const std::string& text);

private:
    std::FILE* file_ = nullptr;
};
