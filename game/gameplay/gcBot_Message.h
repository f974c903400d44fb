#pragma once
// Sends one game command when its start delay has run out (the tutorial's
// delayed messages), then finishes.
#include <string>

#include "engine/bots/KCBot.h"

class gcCommandSink;

class gcBot_Message : public KCBot {
public:
    // A null sink sends nothing.
    gcBot_Message(gcCommandSink* sink, std::string command, float delay);
    ~gcBot_Message() override = default;

    void Start() override;
    int Tick(float dt) override;
    // Sends the command now if it was not sent yet, then calls the
    // completion callback.
    void Finish() override;

    std::string command;
    bool sent() const { return m_sent; }

private:
    void Send();

    gcCommandSink* m_sink;
    bool m_sent = false;
};
