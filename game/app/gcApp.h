#pragma once
// The game's application callbacks.

namespace gcApp {
// The application's main function, registered before main runs.
int Register(void*);
}  // namespace gcApp
