#pragma once
// A small synthesizer for the game's sounds: tones, clicks, chimes and music
// loops as 16-bit PCM, and an Ogg Vorbis encoder (libvorbisenc) for them.
#include <cstdint>
#include <string>
#include <vector>

namespace KelSynth {

// Interleaved 16-bit samples.
struct Pcm {
    int channels = 1;
    int rate = 44100;
    std::vector<std::int16_t> samples;

    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// A sine tone with 5 ms fades at both ends.
Pcm Tone(double frequency, double seconds, int rate = 44100, int channels = 1, double amplitude = 0.5);
// A short percussive click: a decaying burst around `frequency`.
Pcm Click(double frequency, double seconds = 0.06, int rate = 44100);
// A bell-like chime: the fundamental with decaying partials, one note after
// another from `notes` (Hz), each `noteSeconds` long.
Pcm Chime(const std::vector<double>& notes, double noteSeconds = 0.25, int rate = 44100);
// A stereo music loop: a bass line and a melody over `bars` bars of four
// beats at `bpm`, with chords in `seed`-chosen order; it ends where it began,
// so it loops without a seam.
Pcm MusicLoop(int bars, double bpm, unsigned seed, int rate = 44100);

// Encodes to an Ogg Vorbis file at VBR `quality` (-0.1 .. 1). Empty on
// failure (no channels, more than eight, or an encoder error).
std::vector<unsigned char> EncodeOgg(const Pcm& pcm, float quality = 0.4f);

// Writes bytes to a file; false on failure.
bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace KelSynth
