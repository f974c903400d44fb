// Lines written to stderr while a hold lives are passed on when released, in
// order, and gone when dropped; the real stderr stays reachable meanwhile.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/platform/KCStderrHold.h"

namespace {

// Points stderr at a fresh temporary file for the test's life and reads it.
class StderrFile {
public:
    StderrFile() {
        char name[] = "/tmp/kel-stderr-XXXXXX";
        file_ = mkstemp(name);
        unlink(name);
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(file_, STDERR_FILENO);
    }
    ~StderrFile() {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        close(file_);
    }
    std::string Text() const {
        std::fflush(stderr);
        std::string text;
        char buffer[256];
        ssize_t n = 0;
        off_t at = 0;
        while ((n = pread(file_, buffer, sizeof buffer, at)) > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
            at += n;
        }
        return text;
    }

private:
    int file_ = -1;
    int saved_ = -1;
};

void Say(const char* text) { ASSERT_GT(write(STDERR_FILENO, text, std::char_traits<char>::length(text)), 0); }

TEST(StderrHold, ReleasedLinesFollowWhatCameBeforeInOrder) {
    StderrFile out;
    Say("before\n");
    {
        KEL::KCStderrHold hold;
        Say("library: one\n");
        std::fputs("library: two\n", stderr);
        EXPECT_EQ(out.Text(), "before\n");  // held meanwhile
    }
    Say("after\n");
    EXPECT_EQ(out.Text(), "before\nlibrary: one\nlibrary: two\nafter\n");
}

TEST(StderrHold, DroppedLinesNeverShow) {
    StderrFile out;
    KEL::KCStderrHold hold;
    Say("error: XDG_RUNTIME_DIR is invalid or not set in the environment.\n");
    EXPECT_EQ(hold.Drop(), "error: XDG_RUNTIME_DIR is invalid or not set in the environment.\n");
    Say("Kelvane: no display\n");
    EXPECT_EQ(out.Text(), "Kelvane: no display\n");
}

// A line that must be seen although a hold is in force (the process ends
// during it) goes to RealStderr: it reaches the stream the hold took over,
// at once, and the held lines stay held.
TEST(StderrHold, TheRealStderrIsReachableWhileHeld) {
    StderrFile out;
    EXPECT_EQ(KEL::KCStderrHold::RealStderr(), STDERR_FILENO);
    {
        KEL::KCStderrHold hold;
        Say("library: held\n");
        const char line[] = "Kelvane: the connection to the display was lost.\n";
        ASSERT_GT(write(KEL::KCStderrHold::RealStderr(), line, sizeof line - 1), 0);
        EXPECT_EQ(out.Text(), line);
        hold.Drop();
    }
    EXPECT_EQ(KEL::KCStderrHold::RealStderr(), STDERR_FILENO);
    EXPECT_EQ(out.Text(), "Kelvane: the connection to the display was lost.\n");
}

}  // namespace
