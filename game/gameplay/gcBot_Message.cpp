/*
 * Hands its command to the sink at most once, from Start or, for a bot finished before it started,
 * from Finish, which then reports completion.
 */
#include "game/gameplay/gcBot_Message.h"

#include <utility>

#include "game/gameplay/gcGameplayLinks.h"

gcBot_Message::gcBot_Message(gcCommandSink* sink, std::string command_, float delay)
    : KCBot(delay), command(std::move(command_)), m_sink(sink) {
    name = "gcBot_Message";
}

void gcBot_Message::Send() {
    if (m_sent) return;
    m_sent = true;
    if (m_sink != nullptr) m_sink->SendCommand(command);
}

void gcBot_Message::Start() {
    Send();
}

int gcBot_Message::Tick(float) {
    return MSG_RESULT_DONE;
}

void gcBot_Message::Finish() {
    Send();
    CallCompletion();
}
