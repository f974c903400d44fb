// SDL keys and buttons to the engine's virtual-key codes.
#include <gtest/gtest.h>

#include "engine/platform/sdl/KelSdlKeys.h"

namespace {

TEST(SdlKeys, VirtualKeyTable) {
    struct Case {
        SDL_Keycode key;
        SDL_Scancode position;
        unsigned vk;
    };
    const Case cases[] = {
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},   {SDLK_TAB, SDL_SCANCODE_TAB, 9},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17},          {SDLK_RALT, SDL_SCANCODE_RALT, 18},
        {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 20},    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},          {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
        {SDLK_END, SDL_SCANCODE_END, 35},              {SDLK_HOME, SDL_SCANCODE_HOME, 36},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},            {SDLK_UP, SDL_SCANCODE_UP, 38},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},          {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, 45},        {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
        {SDLK_0, SDL_SCANCODE_0, 48},                  {SDLK_9, SDL_SCANCODE_9, 57},
        {SDLK_a, SDL_SCANCODE_A, 65},                  {SDLK_z, SDL_SCANCODE_Z, 90},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 96},            {SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
        {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 106}, {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 111},
        {SDLK_F1, SDL_SCANCODE_F1, 112},               {SDLK_F12, SDL_SCANCODE_F12, 123},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186}, {SDLK_MINUS, SDL_SCANCODE_MINUS, 189},
        {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 222},
        // Layouts: a letter key stays its letter (AZERTY's A sits where QWERTY has Q),
        // a Cyrillic letter on the F key is F, the digit row gives digits
        // whatever it types, and a non-ASCII character on a punctuation key
        // takes that key's code.
        {SDLK_a, SDL_SCANCODE_Q, 65},                  {0x0430, SDL_SCANCODE_F, 70},
        {SDLK_AMPERSAND, SDL_SCANCODE_1, 49},          {SDLK_QUOTE, SDL_SCANCODE_4, 52},
        {0x00E4, SDL_SCANCODE_APOSTROPHE, 222},
        // Keys the engine has no code for.
        {SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, 0},   {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KEL::VirtualKeyFromSdl(c.key, c.position), c.vk) << "keycode " << c.key << " scancode " << c.position;
    }
}

TEST(SdlKeys, MouseButtons) {
    EXPECT_EQ(KEL::VirtualButtonFromSdl(SDL_BUTTON_LEFT), 1u);
    EXPECT_EQ(KEL::VirtualButtonFromSdl(SDL_BUTTON_RIGHT), 2u);
    EXPECT_EQ(KEL::VirtualButtonFromSdl(SDL_BUTTON_MIDDLE), 4u);
    EXPECT_EQ(KEL::VirtualButtonFromSdl(SDL_BUTTON_X1), 0u);
    EXPECT_EQ(KEL::VirtualButtonFromSdl(SDL_BUTTON_X2), 0u);
}

}  // namespace
