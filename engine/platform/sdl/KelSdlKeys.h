#pragma once
// SDL key and button codes to the engine's Windows virtual-key codes.
#include <SDL.h>

namespace KEL {

// The virtual-key code of an SDL key: by keycode (so letters follow the
// keyboard layout), else by the key's position for punctuation keys whose
// keycode is not ASCII on this layout. 0 for keys the engine has no code for.
unsigned VirtualKeyFromSdl(SDL_Keycode keycode, SDL_Scancode scancode);

// 1 left, 2 right, 4 middle; 0 for the other buttons.
unsigned VirtualButtonFromSdl(Uint8 button);

}  // namespace KEL
