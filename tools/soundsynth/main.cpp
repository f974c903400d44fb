// soundsynth: writes the game's sounds as Ogg Vorbis files.
//   soundsynth tone FREQ SECONDS OUT.ogg
//   soundsynth click FREQ OUT.ogg
//   soundsynth chime FREQ[,FREQ...] OUT.ogg
//   soundsynth music BARS BPM SEED OUT.ogg
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tools/soundsynth/SoundSynth.h"

namespace {
// Returns 2 for a bad command line, which callers can tell from the 1 of a failed encode or write.
int Usage() {
    std::fprintf(stderr,
                 "usage: soundsynth tone FREQ SECONDS OUT | click FREQ OUT | chime FREQ[,FREQ...] OUT |"
                 " music BARS BPM SEED OUT\n");
    return 2;
}

// Accepts text only if all of it is a number: "440" passes, while "440Hz" and an empty text fail.
// The value is stored even on failure, so check the result first.
bool Number(const char* text, double* out) {
    char* end = nullptr;
    *out = std::strtod(text, &end);
    return end != text && *end == '\0';
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string kind = argv[1];
    KelSynth::Pcm pcm;
    double a = 0, b = 0, c = 0;
    // The count is tested before any argument is read. A failed test in a branch's condition falls
    // through to the usage message.
    if (kind == "tone" && argc == 5 && Number(argv[2], &a) && Number(argv[3], &b) && a > 0 && b > 0) {
        pcm = KelSynth::Tone(a, b);
    } else if (kind == "click" && argc == 4 && Number(argv[2], &a) && a > 0) {
        pcm = KelSynth::Click(a);
    } else if (kind == "chime" && argc == 4) {
        std::vector<double> notes;
        std::stringstream list(argv[2]);
        std::string item;
        while (std::getline(list, item, ',')) {
            // An empty item, as in "440,,660", is rejected here; an entirely empty list gives no
            // items and is caught after the loop.
            if (!Number(item.c_str(), &a) || a <= 0) return Usage();
            notes.push_back(a);
        }
        if (notes.empty()) return Usage();
        pcm = KelSynth::Chime(notes);
    } else if (kind == "music" && argc == 6 && Number(argv[2], &a) && Number(argv[3], &b) && Number(argv[4], &c) &&
               a >= 1 && a <= 256 && b > 0) {
        // Fractions are cut off, so 4.7 bars become 4.
        pcm = KelSynth::MusicLoop(static_cast<int>(a), b, static_cast<unsigned>(c));
    } else {
        return Usage();
    }
    // In every accepted form the output path is the last argument.
    const std::string out = argv[argc - 1];
    std::vector<unsigned char> ogg = KelSynth::EncodeOgg(pcm);
    if (ogg.empty() || !KelSynth::WriteFile(out, ogg)) {
        std::fprintf(stderr, "soundsynth: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
