/*
 * Maps SDL keys and mouse buttons to virtual codes without keeping any state, so a result depends
 * on the arguments alone. A key passes through a chain of tests in which the first match wins: the
 * digit row by position, then the keycode by ranges and a table, then the position again for
 * letters and punctuation. The order matters, because one key can satisfy several tests with
 * different answers.
 */
#include "engine/platform/sdl/KelSdlKeys.h"

namespace KEL {
namespace {

// Several SDL keys may share one code: left and right Shift both give 16, so the side is lost.
struct KeyCode {
    SDL_Keycode sdl;
    unsigned vk;
};

// Keys outside the runs of letters, digits, keypad digits and function keys.
constexpr KeyCode kKeys[] = {
    {SDLK_BACKSPACE, 8},     {SDLK_TAB, 9},           {SDLK_CLEAR, 12},        {SDLK_KP_CLEAR, 12},
    {SDLK_RETURN, 13},       {SDLK_KP_ENTER, 13},     {SDLK_RETURN2, 13},      {SDLK_LSHIFT, 16},
    {SDLK_RSHIFT, 16},       {SDLK_LCTRL, 17},        {SDLK_RCTRL, 17},        {SDLK_LALT, 18},
    {SDLK_RALT, 18},         {SDLK_PAUSE, 19},        {SDLK_CAPSLOCK, 20},     {SDLK_ESCAPE, 27},
    {SDLK_SPACE, 32},        {SDLK_PAGEUP, 33},       {SDLK_PAGEDOWN, 34},     {SDLK_END, 35},
    {SDLK_HOME, 36},         {SDLK_LEFT, 37},         {SDLK_UP, 38},           {SDLK_RIGHT, 39},
    {SDLK_DOWN, 40},         {SDLK_SELECT, 41},       {SDLK_EXECUTE, 43},      {SDLK_PRINTSCREEN, 44},
    {SDLK_INSERT, 45},       {SDLK_DELETE, 46},       {SDLK_HELP, 47},         {SDLK_LGUI, 91},
    {SDLK_RGUI, 92},         {SDLK_APPLICATION, 93},  {SDLK_SLEEP, 95},        {SDLK_KP_MULTIPLY, 106},
    {SDLK_KP_PLUS, 107},     {SDLK_KP_MINUS, 109},    {SDLK_KP_PERIOD, 110},   {SDLK_KP_DECIMAL, 110},
    {SDLK_KP_DIVIDE, 111},   {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145}, {SDLK_SEMICOLON, 186},
    {SDLK_EQUALS, 187},      {SDLK_PLUS, 187},        {SDLK_COMMA, 188},       {SDLK_MINUS, 189},
    {SDLK_PERIOD, 190},      {SDLK_SLASH, 191},       {SDLK_BACKQUOTE, 192},   {SDLK_LEFTBRACKET, 219},
    {SDLK_BACKSLASH, 220},   {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
};

// Consulted after every keycode test has failed, so a position here never overrides a keycode that
// is known.
struct ScanCode {
    SDL_Scancode sdl;
    unsigned vk;
};

// Punctuation keys by position (the US layout's codes), for layouts whose
// keycode there is a letter outside ASCII.
constexpr ScanCode kPositions[] = {
    {SDL_SCANCODE_SEMICOLON, 186},    {SDL_SCANCODE_EQUALS, 187},       {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_MINUS, 189},        {SDL_SCANCODE_PERIOD, 190},       {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_GRAVE, 192},        {SDL_SCANCODE_LEFTBRACKET, 219},  {SDL_SCANCODE_BACKSLASH, 220},
    {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_APOSTROPHE, 222},   {SDL_SCANCODE_NONUSBACKSLASH, 226},
};

}  // namespace

unsigned VirtualKeyFromSdl(SDL_Keycode keycode, SDL_Scancode scancode) {
    // The digit row gives digits on every layout, whatever it types.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        // Without this early test, a layout that types a minus on the 6 key would get 189 from
        // kKeys instead of '6'.
        return static_cast<unsigned>('1' + (scancode - SDL_SCANCODE_1));
    }
    // SDL numbers 0 after 9, so the formula above would give ':' for it.
    if (scancode == SDL_SCANCODE_0) return '0';
    if (keycode >= SDLK_a && keycode <= SDLK_z) return static_cast<unsigned>('A' + (keycode - SDLK_a));
    if (keycode >= SDLK_0 && keycode <= SDLK_9) return static_cast<unsigned>('0' + (keycode - SDLK_0));
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return 112u + static_cast<unsigned>(keycode - SDLK_F1);
    // SDL's codes for F13 onwards do not follow F12, but the results do: F12 gives 123 and F13
    // gives 124.
    if (keycode >= SDLK_F13 && keycode <= SDLK_F24) return 124u + static_cast<unsigned>(keycode - SDLK_F13);
    // SDL puts keypad 0 after keypad 9; in the run below it would become 106, the multiply key.
    if (keycode == SDLK_KP_0) return 96;
    if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9) return 97u + static_cast<unsigned>(keycode - SDLK_KP_1);
    // This precedes the letter positions, so a layout with a comma on the US M key gets 188, not
    // 'M'.
    for (const KeyCode& k : kKeys) {
        if (k.sdl == keycode) return k.vk;
    }
    // A letter of another alphabet on a letter key is still that key.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<unsigned>('A' + (scancode - SDL_SCANCODE_A));
    }
    // A Cyrillic letter on the US semicolon key, for example, ends here as 186.
    for (const ScanCode& s : kPositions) {
        if (s.sdl == scancode) return s.vk;
    }
    return 0;
}

// SDL numbers the middle button 2 and the right one 3, so the number cannot be passed through
// unchanged.
unsigned VirtualButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
    }
}

}  // namespace KEL
