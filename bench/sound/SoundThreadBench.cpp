// CPU time the sound thread spends on its passes while 16 streams play:
// each iteration is one second of audio (100 passes, each followed by 10 ms
// of mixing on the loopback device, which is not counted).
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sound/KCSoundDevice.h"
#include "engine/sound/KCSoundStream.h"
#include "engine/sound/openal/KCOpenALBackend.h"
#include "tools/soundsynth/SoundSynth.h"

namespace {

constexpr int kRate = 48000;

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void PassesWithSixteenStreams(benchmark::State& state) {
    const bool wholeFile = state.range(0) != 0;
    // An 8-second stereo music loop: four 48000-byte chunks per second when
    // streamed.
    const std::vector<unsigned char> ogg = KelSynth::EncodeOgg(KelSynth::MusicLoop(4, 120.0, 5, kRate));
    auto backend = std::make_unique<KEL::KCOpenALLoopback>(kRate);
    KEL::KCOpenALLoopback* loopback = backend.get();
    KCSoundDevice device(std::move(backend));
    if (device.Open() != 1) {
        state.SkipWithError("no loopback device");
        return;
    }
    std::vector<KCSoundStream*> streams;
    for (int i = 0; i < KEL::kMaxSoundSources; ++i) {
        streams.push_back(device.CreateStream(ogg.data(), ogg.size(), 2, wholeFile));
        streams.back()->Play();
    }
    std::vector<std::int16_t> mix(kRate / 100 * 2);
    std::int64_t passes = 0;
    for (auto _ : state) {
        double spent = 0.0;
        for (int pass = 0; pass < 100; ++pass) {
            double start = ThreadSeconds();
            {
                std::lock_guard<std::recursive_mutex> lock(KEL::g_SoundLock);
                device.UpdateStreams();
            }
            spent += ThreadSeconds() - start;
            ++passes;
            for (KCSoundStream* s : streams) {
                if (!s->IsMarkedPlaying()) s->Play();  // a loop that ended starts again
            }
            loopback->RenderSamples(mix.data(), kRate / 100);
        }
        state.SetIterationTime(spent);
    }
    state.counters["passes"] = static_cast<double>(passes);
    state.SetLabel("time = CPU time of the passes per second of audio");
}
BENCHMARK(PassesWithSixteenStreams)->Arg(0)->Arg(1)->ArgName("whole_file")->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
