#pragma once
// One sound: an Ogg Vorbis file held in memory, decoded to 16-bit PCM and
// played through one source of the sound device, either decoded whole into
// one buffer or streamed through two buffers that the sound thread refills.
// Its decoder (a few hundred KiB each) exists only while it is needed: it is
// opened when the sound first plays, a whole-file sound closes it once its
// buffer holds every sample, and a streamed one when it stops.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct OggVorbis_File;
class KCSoundDevice;
namespace KEL {
class KISoundBackend;
}

// The decoder's view of the file: the caller's bytes, never copied.
struct KS_OGG_MEMORY {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
};

class KCSoundStream {
public:
    static constexpr int kStreamChunk = 48000;
    // Whole-file sounds larger than this (about 25 minutes of 44.1 kHz
    // stereo) are refused rather than allocated.
    static constexpr std::size_t kMaxWholeBytes = 256u << 20;

    KCSoundStream();
    ~KCSoundStream();
    KCSoundStream(const KCSoundStream&) = delete;
    KCSoundStream& operator=(const KCSoundStream&) = delete;

    // Opens the Ogg Vorbis file in data[0, size), which must outlive the
    // stream: checks it and reads its layout, and keeps no decoder. wholeFile
    // decodes it once into one buffer (when it first plays); otherwise it is
    // streamed. 1, or -112 when the data is not a playable Ogg Vorbis file
    // (not Ogg Vorbis, more than two channels, no samples, no usable length,
    // or not ending with the page that closes its stream: cut short or
    // damaged at its end).
    int Open(const void* data, std::size_t size, int cntBuffers, bool wholeFile);

    // Starts playing from where the decoder stands. True when the stream is
    // playing afterwards; false without a device or when no source is free.
    bool Play();
    // Stops, frees the source and rewinds to the start.
    void Stop();
    bool IsPlaying();
    // One pass of the sound thread: refills a processed buffer, stops the
    // stream once it has played out.
    void Update();
    // Decodes the next chunk into the PCM buffer and hands it to `buffer`
    // (when there is a device), opening the decoder at the start of the file
    // when it is closed. Bytes decoded, 0 at the end, negative on a decoding
    // error. A decoding error, or an end before every sample the file
    // announces, names the sound once on stderr (see SetName).
    int Decode(unsigned buffer);
    // The name the sound is told by when it cannot be decoded ("" none).
    void SetName(const std::string& soundName);
    // Refills and restarts a streamed source that ran dry while playing.
    void KeepPlaying();
    // True (and the stream stopped) when the backend reports an error.
    bool CheckError();
    // The gain of the source, now and whenever the stream starts playing.
    void SetGain(float gain);
    float Gain() const { return gain; }

    // Hands the stream the bytes it was opened over (allocated with
    // std::malloc); it frees them when it is deleted.
    void KeepData(unsigned char* mallocBytes);

    // Releases every backend object and forgets the device (the device
    // calls this when it closes).
    void Detach();

    // The play time of the whole file in seconds (every logical stream); 0
    // when nothing is open.
    double TotalSeconds() const;
    int Channels() const { return channels; }
    int Rate() const { return rate; }
    bool IsWholeFile() const { return wholeFile; }
    // Marked playing: it holds a source and has not been stopped.
    bool IsMarkedPlaying() const;
    bool HasSource() const;
    // Whether a decoder is open now (with its PCM buffer).
    bool HasDecoder() const;
    std::size_t ChunkSize() const { return chunkSize; }
    const unsigned char* Pcm() const { return pcm.get(); }

private:
    KEL::KISoundBackend* Backend() const;
    void ReleaseSource();
    void Close();
    // Opens the decoder at the start of the file; false when it cannot be.
    bool OpenDecoder();
    void ReportUndecodable() const;

    struct FreeBytes {
        void operator()(unsigned char* p) const;
    };

    std::unique_ptr<unsigned char, FreeBytes> keptData;
    std::size_t chunkSize = 0;
    std::unique_ptr<OggVorbis_File> vorbis;
    int cntBuffers = 1;
    std::unique_ptr<unsigned char[]> pcm;
    float elapsed = 0.0f;
    KS_OGG_MEMORY memory;
    int channels = 0;
    int rate = 0;
    unsigned source = 0;
    unsigned bufferA = 0;
    unsigned bufferB = 0;
    float gain = 1.0f;
    double totalSeconds = 0.0;
    // Samples per channel the file announces, and those decoded since the
    // decoder opened.
    std::int64_t totalFrames = 0;
    std::int64_t decodedFrames = 0;
    std::string name;
    bool wholeFile = false;
    // Whole-file: buffer A holds every sample.
    bool wholeDecoded = false;
    bool playing = false;
    // Streaming: the decoder has reached the end; the queue plays out.
    bool endOfData = false;
    void* context = nullptr;
    KCSoundDevice* device = nullptr;
};

namespace KEL {
constexpr int kMaxSoundSources = 16;
// Sources alive across every stream.
extern std::atomic<int> g_SoundSourceCount;

// The decoder's memory callbacks (fread/fseek/ftell over KS_OGG_MEMORY).
std::size_t OggRead(void* ptr, std::size_t size, std::size_t count, void* source);
int OggSeek(void* source, std::int64_t offset, int whence);
int OggClose(void* source);
long OggTell(void* source);
}  // namespace KEL
