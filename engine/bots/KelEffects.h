#pragma once
// Operations over a vector of owned effects, each with `bool Update()` that
// answers true when the effect has finished.
#include <vector>

namespace KEL {

// Deletes every effect and frees the vector.
template <class Effect>
void DeleteEffects(std::vector<Effect*>& effects) {
    for (Effect* effect : effects) delete effect;
    std::vector<Effect*>().swap(effects);
}

// Updates every effect once; a finished effect is taken out of the vector,
// then deleted, and the walk goes on with the effect that moved into its
// place.
template <class Effect>
void UpdateEffects(std::vector<Effect*>& effects) {
    for (std::size_t i = 0; i < effects.size();) {
        Effect* effect = effects[i];
        if (effect->Update()) {
            effects.erase(effects.begin() + static_cast<std::ptrdiff_t>(i));
            delete effect;
        } else {
            ++i;
        }
    }
}

}  // namespace KEL
