/*
 * Builds sounds sample by sample as 16-bit PCM and turns them into Ogg Vorbis bytes. The
 * generators compute in floating point, shape each sound with an envelope and convert at the end
 * through one clamping step. The encoder takes any such buffer with one to eight channels, and its
 * bytes can then go to the file writer. Nothing is random between runs: noise and melodies come
 * from small integer generators with a given start value.
 */
#include "tools/soundsynth/SoundSynth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace KelSynth {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Clamping first keeps the cast in range: 1.0 gives 32767, -1.0 gives -32767, and louder mixes
// flatten at those limits instead of wrapping round.
std::int16_t ToSample(double v) {
    v = std::clamp(v, -1.0, 1.0);
    return static_cast<std::int16_t>(std::lround(v * 32767.0));
}

// Rounds to the nearest frame, and a negative length becomes 0: 0.06 s at 44100 Hz is 2646 frames.
std::size_t FrameCount(double seconds, int rate) {
    return static_cast<std::size_t>(std::max(0.0, std::round(seconds * rate)));
}

// A 5 ms linear fade in and out, so a sound starts and ends without a pop.
double Fade(std::size_t i, std::size_t frames, int rate) {
    // At 44100 Hz the edge is 220.5 frames, so frame 110 has a gain of about 0.5. The floor of 1
    // keeps very low rates from dividing by less than one frame.
    const double edge = std::max(1.0, 0.005 * rate);
    double in = std::min(1.0, static_cast<double>(i) / edge);
    // The subtraction is unsigned, so i must not exceed frames. A sound shorter than two edges
    // rises and falls without reaching full gain.
    double out = std::min(1.0, static_cast<double>(frames - i) / edge);
    return std::min(in, out);
}
}  // namespace

Pcm Tone(double frequency, double seconds, int rate, int channels, double amplitude) {
    Pcm pcm;
    pcm.channels = channels;
    pcm.rate = rate;
    const std::size_t frames = FrameCount(seconds, rate);
    pcm.samples.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        double v = amplitude * Fade(i, frames, rate) * std::sin(kTwoPi * frequency * static_cast<double>(i) / rate);
        // Every channel gets the same value, side by side, as the interleaved layout needs.
        for (int c = 0; c < channels; ++c) pcm.samples.push_back(ToSample(v));
    }
    return pcm;
}

Pcm Click(double frequency, double seconds, int rate) {
    Pcm pcm;
    pcm.rate = rate;
    const std::size_t frames = FrameCount(seconds, rate);
    // A fixed start value makes the noise, and so the click, identical on each call with the same
    // arguments.
    unsigned noise = 12345u;
    for (std::size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / rate;
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits of a 32-bit value, divided by 2^23 and shifted down by 1, give noise
        // from -1 up to just below 1.
        double n = (static_cast<double>(noise >> 8) / 8388608.0) - 1.0;
        double decay = std::exp(-t * 60.0);
        // The weights 0.6 and 0.25, scaled by 0.8 below, peak at 0.68 at most, so a click does not
        // reach the clamp.
        double v = decay * (0.6 * std::sin(kTwoPi * frequency * t) + 0.25 * n);
        pcm.samples.push_back(ToSample(0.8 * v * Fade(i, frames, rate)));
    }
    return pcm;
}

Pcm Chime(const std::vector<double>& notes, double noteSeconds, int rate) {
    Pcm pcm;
    pcm.rate = rate;
    const std::size_t noteFrames = FrameCount(noteSeconds, rate);
    // Each note rings on under the next ones.
    const std::size_t ring = noteFrames * 3;
    // Room for each note's start slot plus the tail of the last one. Three notes of 0.25 s at
    // 44100 Hz take 3 * 11025 + 33075 = 66150 frames, or 1.5 s.
    pcm.samples.assign(noteFrames * notes.size() + ring, 0);
    // Up to four notes sound at once, so they are summed as doubles and clamped once at the end;
    // adding converted samples would round or clip each note separately.
    std::vector<double> mix(pcm.samples.size(), 0.0);
    for (std::size_t n = 0; n < notes.size(); ++n) {
        for (std::size_t i = 0; i < noteFrames + ring; ++i) {
            double t = static_cast<double>(i) / rate;
            double decay = std::exp(-t * 5.0);
            double f = notes[n];
            // The upper partials sit slightly off whole multiples of f and die away faster than
            // the fundamental, so the tone starts bright and ends nearly pure.
            double v = std::sin(kTwoPi * f * t) + 0.4 * std::sin(kTwoPi * 2.01 * f * t) * std::exp(-t * 4.0) +
                       0.2 * std::sin(kTwoPi * 3.02 * f * t) * std::exp(-t * 8.0);
            // Note n starts n * noteFrames into the mix, and the last note's final frame lands
            // exactly on the last element.
            mix[n * noteFrames + i] += 0.25 * decay * v * Fade(i, noteFrames + ring, rate);
        }
    }
    for (std::size_t i = 0; i < mix.size(); ++i) pcm.samples[i] = ToSample(mix[i]);
    return pcm;
}

Pcm MusicLoop(int bars, double bpm, unsigned seed, int rate) {
    // Roots of a I-vi-IV-V family in A minor / C major, picked per bar.
    static const double kRoots[] = {110.0, 130.81, 146.83, 164.81, 174.61, 196.0};
    static const int kScale[] = {0, 2, 3, 5, 7, 8, 10, 12};
    Pcm pcm;
    pcm.channels = 2;
    pcm.rate = rate;
    const double beat = 60.0 / bpm;
    // bpm must be above 0. At 120 a beat is 0.5 s, or 22050 frames at 44100 Hz, and every beat has
    // this same whole number of frames.
    const std::size_t beatFrames = FrameCount(beat, rate);
    const std::size_t frames = beatFrames * 4 * static_cast<std::size_t>(std::max(1, bars));
    pcm.samples.assign(frames * 2, 0);
    unsigned state = seed;
    // Takes the high bits, because the low bits of a generator that wraps at a power of two repeat
    // after short cycles. The order of calls decides the tune: a change in the number of draws
    // alters every later note for the same seed.
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return state >> 16;
    };
    for (int bar = 0; bar < std::max(1, bars); ++bar) {
        // The first bar is fixed on 110 Hz and draws no number; later bars pick one of the six
        // roots.
        double root = kRoots[(bar == 0 ? 0 : next()) % 6];
        for (int b = 0; b < 4; ++b) {
            // Two eighth notes of melody per beat, one bass note.
            double melody[2];
            // Scale entries are semitones above the octave over the root: with root 110 and entry
            // 7 the note is 220 * 2^(7/12), about 329.6 Hz.
            for (double& m : melody) m = root * 2.0 * std::pow(2.0, kScale[next() % 8] / 12.0);
            std::size_t start = (static_cast<std::size_t>(bar) * 4 + static_cast<std::size_t>(b)) * beatFrames;
            for (std::size_t i = 0; i < beatFrames; ++i) {
                double t = static_cast<double>(i) / rate;
                std::size_t half = i < beatFrames / 2 ? 0 : 1;
                // Restarts the clock for the second melody note, so it gets its own attack and
                // decay halfway through the beat while the bass rings on.
                double tm = half == 0 ? t : t - beat / 2;
                double bass = 0.35 * std::sin(kTwoPi * root * t) * std::exp(-t * 2.0);
                double lead = 0.2 * std::sin(kTwoPi * melody[half] * tm) * std::exp(-tm * 6.0);
                // Each beat fades in and out on its own, which brings the joins between beats, and
                // between the loop's end and its start, down to near silence.
                double edge = Fade(i, beatFrames, rate);
                // Bass is equal on both sides, while the melody is weaker on the left and so leans
                // to the right.
                pcm.samples[(start + i) * 2] = ToSample(edge * (bass + 0.7 * lead));
                pcm.samples[(start + i) * 2 + 1] = ToSample(edge * (bass + lead));
            }
        }
    }
    return pcm;
}

std::vector<unsigned char> EncodeOgg(const Pcm& pcm, float quality) {
    std::vector<unsigned char> out;
    if (pcm.channels < 1 || pcm.channels > 8 || pcm.rate <= 0) return out;

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, pcm.channels, pcm.rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "kelvane soundsynth");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4b454c56);  // fixed serial: the same input gives the same file

    // The page only points into memory held by the stream, so its bytes are copied out before the
    // next stream call.
    auto append = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    // A Vorbis stream must open with these three packets in this order. Flushing them below puts
    // the audio on a fresh page.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) append(page);

    const std::size_t frames = pcm.Frames();
    const std::size_t step = 4096;
    std::size_t done = 0;
    bool ended = false;
    while (!ended) {
        // Feeds the encoder in pieces: 10000 frames go in as 4096, 4096 and 1808, then a last
        // round with n == 0.
        std::size_t n = std::min(step, frames - done);
        if (n == 0) {
            // A count of 0 tells the encoder that the input is over, so it can finish its
            // remaining blocks and mark the last packet.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) {
                for (int c = 0; c < pcm.channels; ++c) {
                    // Splits the interleaved samples into one float array per channel, scaled to
                    // -1 up to just below 1.
                    buffer[c][i] = pcm.samples[(done + i) * static_cast<std::size_t>(pcm.channels) +
                                               static_cast<std::size_t>(c)] / 32768.0f;
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        // One submission may complete several blocks or none, so drain whatever is ready before
        // adding more samples.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                // This hands out a page only when enough data has gathered or the stream ends; the
                // rest waits for later packets.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append(page);
                    if (ogg_page_eos(&page) != 0) ended = true;
                }
            }
        }
        // After the end signal, push out any partial page and stop, even if no end-of-stream page
        // was seen.
        if (n == 0) {
            while (ogg_stream_flush(&stream, &page) != 0) append(page);
            ended = true;
        }
    }

    // Released in reverse order of setup, with info last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so the file is closed even after a short write, and an error while
    // flushing the last bytes still counts as failure.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

}  // namespace KelSynth
