#pragma once
// Holds back what is written to the standard error stream (file descriptor
// 2, so also what libraries print with their own writes) while an object
// lives: a caller that tries something a library may comment on keeps the
// library's lines, and then either passes them on or, when it explains the
// outcome in its own words, drops them. Only for start-up, while no other
// thread writes to stderr.
#include <string>

namespace KEL {

class KCStderrHold {
public:
    // From now on stderr goes to a private temporary file. When that cannot
    // be set up, nothing is held and stderr stays as it was.
    KCStderrHold();
    // Passes on what is held (Release), unless Drop or Release ran.
    ~KCStderrHold();
    KCStderrHold(const KCStderrHold&) = delete;
    KCStderrHold& operator=(const KCStderrHold&) = delete;

    // Gives stderr back and writes what was held to it, in order. Once.
    void Release();
    // Gives stderr back and forgets what was held; answers it.
    std::string Drop();

    // The descriptor that reaches the real stderr: the one a hold keeps
    // aside while it holds, else 2. Safe in a signal handler, for a line
    // that must be seen even when the process ends during a hold.
    static int RealStderr();

private:
    // Gives stderr back; answers what was held.
    std::string Restore();

    int saved_ = -1;  // the real stderr while held
    int file_ = -1;   // the temporary file that takes it meanwhile
};

}  // namespace KEL
