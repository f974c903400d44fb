#pragma once
// An undoable command: it executes itself, can revert itself and says when it
// has finished (a command may run over several frames).
#include <string>

class KICommandBase {
public:
    std::string name;  // empty unless the command sets it

    virtual ~KICommandBase() = default;
    // Runs the command; false means it did not apply.
    virtual bool Execute() = 0;
    // Reverts what the command did.
    virtual void Undo() = 0;
    // True once the command has finished.
    virtual bool IsDone() = 0;
};
