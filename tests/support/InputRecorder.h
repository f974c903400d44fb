#pragma once
// Installs the engine's key, mouse, focus and close callbacks and records
// each call as a line ("down 65", "up 1", "move 10 20", "focus lost",
// "focus gained", "close"), with the typed text and key state seen at the
// moment of a press.
#include <string>
#include <vector>

namespace KELTest {

class InputRecorder {
public:
    InputRecorder();   // clears the slots, then installs its own
    ~InputRecorder();  // clears the slots

    std::vector<std::string> calls;
    std::vector<std::wstring> typedAtPress;   // KCInputState::typed in each down callback
    std::vector<int> stateAtPress;            // the pressed key's state in each down callback

    // Returns the calls so far and forgets them.
    std::vector<std::string> Take();
};

}  // namespace KELTest
