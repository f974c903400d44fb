#include "engine/sound/KCSoundStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/platform/KCFrameTimer.h"
#include "engine/resources/KCResourceManager.h"
#include "engine/sound/KCSoundDevice.h"
#include "engine/sound/KISoundBackend.h"

namespace KEL {

std::atomic<int> g_SoundSourceCount{0};

std::size_t OggRead(void* ptr, std::size_t size, std::size_t count, void* source) {
    auto* memory = static_cast<KS_OGG_MEMORY*>(source);
    if (size == 0 || memory->position >= memory->size) return 0;
    std::size_t left = memory->size - memory->position;
    count = std::min(count, left / size);
    std::memcpy(ptr, memory->data + memory->position, count * size);
    memory->position += count * size;
    return count;
}

int OggSeek(void* source, std::int64_t offset, int whence) {
    auto* memory = static_cast<KS_OGG_MEMORY*>(source);
    const auto size = static_cast<std::int64_t>(memory->size);
    std::int64_t base = 0;
    switch (whence) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = static_cast<std::int64_t>(memory->position); break;
        case SEEK_END: base = size; break;
        default: return -1;
    }
    // Clamped to the block, without overflowing on any offset.
    std::int64_t target = offset < 0 ? (offset < -base ? 0 : base + offset)
                                     : (offset > size - base ? size : base + offset);
    memory->position = static_cast<std::size_t>(target);
    return 0;
}

int OggClose(void*) { return 0; }

long OggTell(void* source) { return static_cast<long>(static_cast<KS_OGG_MEMORY*>(source)->position); }

}  // namespace KEL

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;

// Whether the file ends with a whole Ogg page that closes its stream: a file
// cut short or overwritten at its end does not, and the decoder would take it
// for a shorter sound (or one without samples).
bool EndsWithLastPage(const unsigned char* data, std::size_t size) {
    constexpr std::size_t kHeader = 27;  // up to and with the segment count
    if (data == nullptr || size < kHeader) return false;
    for (std::size_t at = size - kHeader + 1; at-- > 0;) {
        if (std::memcmp(data + at, "OggS", 4) != 0) continue;
        const std::size_t segments = data[at + 26];
        if (at + kHeader + segments > size) return false;
        std::size_t length = kHeader + segments;
        for (std::size_t i = 0; i < segments; ++i) length += data[at + kHeader + i];
        const bool endOfStream = (data[at + 5] & 0x04) != 0;
        return endOfStream && at + length <= size;  // whole, whatever follows it
    }
    return false;
}
}  // namespace

KCSoundStream::KCSoundStream() = default;

KCSoundStream::~KCSoundStream() {
    Detach();
    Close();
}

void KCSoundStream::FreeBytes::operator()(unsigned char* p) const { std::free(p); }

void KCSoundStream::KeepData(unsigned char* mallocBytes) { keptData.reset(mallocBytes); }

KEL::KISoundBackend* KCSoundStream::Backend() const { return device != nullptr ? device->backend.get() : nullptr; }

void KCSoundStream::Close() {
    if (vorbis) ov_clear(vorbis.get());
    vorbis.reset();
    pcm.reset();
}

bool KCSoundStream::OpenDecoder() {
    Close();
    memory.position = 0;
    const ov_callbacks callbacks = {&KEL::OggRead, &KEL::OggSeek, &KEL::OggClose, &KEL::OggTell};
    vorbis = std::make_unique<OggVorbis_File>();
    if (ov_open_callbacks(&memory, vorbis.get(), nullptr, 0, callbacks) < 0) {
        vorbis.reset();  // a failed open frees what it took
        return false;
    }
    pcm.reset(new unsigned char[std::max<std::size_t>(chunkSize, 1)]);
    decodedFrames = 0;
    return true;
}

void KCSoundStream::SetName(const std::string& soundName) {
    Lock lock(KEL::g_SoundLock);
    name = soundName;
}

void KCSoundStream::ReportUndecodable() const {
    if (!name.empty()) KEL::ReportUnreadable("sound", name);
}

int KCSoundStream::Open(const void* data, std::size_t size, int cnt, bool whole) {
    Detach();
    Close();
    memory = KS_OGG_MEMORY{static_cast<const unsigned char*>(data), data != nullptr ? size : 0, 0};
    cntBuffers = cnt;
    wholeFile = whole;
    wholeDecoded = false;
    playing = false;
    endOfData = false;
    elapsed = 0.0f;
    chunkSize = 0;
    totalSeconds = 0.0;

    if (!OpenDecoder()) return -112;
    ov_comment(vorbis.get(), -1);
    const vorbis_info* info = ov_info(vorbis.get(), -1);
    const ogg_int64_t total = ov_pcm_total(vorbis.get(), -1);
    if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate <= 0 || info->rate > INT_MAX ||
        total <= 0 || !EndsWithLastPage(memory.data, memory.size)) {
        Close();
        return -112;
    }
    channels = info->channels;
    rate = static_cast<int>(info->rate);
    totalFrames = total;
    const double seconds = ov_time_total(vorbis.get(), -1);
    totalSeconds = seconds > 0.0 ? seconds : 0.0;

    if (wholeFile) {
        const auto frameBytes = static_cast<ogg_int64_t>(channels) * 2;
        if (total > static_cast<ogg_int64_t>(kMaxWholeBytes) / frameBytes) {
            Close();
            return -112;
        }
        chunkSize = static_cast<std::size_t>(total * frameBytes);
    } else {
        chunkSize = kStreamChunk;
    }
    // The file is sound: its decoder waits until it is needed.
    Close();

    // A device still opening holds the lock: wait for it outside the lock.
    if (KEL::g_SoundDeviceInstance != nullptr) KEL::g_SoundDeviceInstance->WaitForOpen();
    Lock lock(KEL::g_SoundLock);
    device = KEL::g_SoundDeviceInstance;
    KEL::KISoundBackend* backend = Backend();
    context = (device != nullptr && device->IsOpen()) ? backend->CurrentContext() : nullptr;
    if (context == nullptr) {
        device = nullptr;
        return 1;
    }
    device->Attach(this);
    backend->Error();
    if (wholeFile) {
        bufferA = backend->GenBuffer();
        bufferB = backend->GenBuffer();
        CheckError();
    }
    return 1;
}

int KCSoundStream::Decode(unsigned buffer) {
    if (!vorbis && !OpenDecoder()) return -1;
    std::size_t filled = 0;
    while (filled < chunkSize) {
        int bitstream = 0;
        const std::size_t want = std::min<std::size_t>(chunkSize - filled, INT_MAX);
        long got = ov_read(vorbis.get(), reinterpret_cast<char*>(pcm.get() + filled), static_cast<int>(want), 0, 2, 1,
                           &bitstream);
        if (got == OV_HOLE) continue;  // a lost page: play on after the gap
        if (got < 0) {
            ReportUndecodable();
            return static_cast<int>(got);
        }
        if (got == 0) {
            // The end came before every sample the file announces: data
            // between its first and last page cannot be decoded.
            if (decodedFrames < totalFrames) ReportUndecodable();
            break;
        }
        // A chained file whose next part has another layout ends here: its
        // samples would not fit the buffers' format.
        const vorbis_info* info = ov_info(vorbis.get(), bitstream);
        if (info == nullptr || info->channels != channels || info->rate != rate) break;
        filled += static_cast<std::size_t>(got);
        decodedFrames += got / (2 * channels);
    }
    KEL::KISoundBackend* backend = Backend();
    if (context != nullptr && buffer != 0) {
        backend->BufferData(buffer, channels, pcm.get(), static_cast<int>(filled), rate);
        backend->Error();
    }
    return static_cast<int>(filled);
}

bool KCSoundStream::Play() {
    Lock lock(KEL::g_SoundLock);
    if (context == nullptr) return false;
    if (playing) return true;
    if (KEL::g_SoundSourceCount.load() >= KEL::kMaxSoundSources) return false;
    KEL::KISoundBackend* backend = Backend();
    backend->Error();
    source = backend->GenSource();
    if (backend->Error() != 0 || source == 0) {
        source = 0;
        return false;
    }
    ++KEL::g_SoundSourceCount;
    playing = true;
    // The sound thread feeds what is marked playing, also when a step below
    // fails: it runs once this lock is released.
    KEL::WakeSoundThread();
    if (wholeFile) {
        if (!wholeDecoded) {
            // First play: every sample into the buffer, then the decoder and
            // its copy of the samples go.
            wholeDecoded = Decode(bufferA) >= 0;
            Close();
        }
        backend->BindBuffer(source, bufferA);
    } else {
        // Both buffers carry sound before the source starts.
        endOfData = false;
        bufferA = backend->GenBuffer();
        bufferB = backend->GenBuffer();
        for (unsigned buffer : {bufferA, bufferB}) {
            if (endOfData) break;
            if (Decode(buffer) > 0) {
                backend->QueueBuffer(source, buffer);
            } else {
                endOfData = true;
            }
        }
        if (backend->BuffersQueued(source) == 0) {
            Stop();
            return false;
        }
    }
    backend->SetGain(source, gain);
    if (CheckError()) return false;
    if (device != nullptr) device->SetPaused(false);
    backend->Play(source);
    return !CheckError();
}

void KCSoundStream::ReleaseSource() {
    KEL::KISoundBackend* backend = Backend();
    // The next play opens the decoder again at the start of the file.
    Close();
    backend->Stop(source);
    backend->DeleteSource(source);
    --KEL::g_SoundSourceCount;
    source = 0;
    if (!wholeFile) {
        backend->DeleteBuffer(bufferA);
        backend->DeleteBuffer(bufferB);
        bufferA = bufferB = 0;
    }
    playing = false;
    endOfData = false;
    backend->Error();
}

void KCSoundStream::Stop() {
    Lock lock(KEL::g_SoundLock);
    if (context == nullptr || source == 0) return;
    ReleaseSource();
}

bool KCSoundStream::IsPlaying() {
    Lock lock(KEL::g_SoundLock);
    return context != nullptr && source != 0 && playing && Backend()->IsPlaying(source);
}

bool KCSoundStream::IsMarkedPlaying() const {
    Lock lock(KEL::g_SoundLock);
    return playing;
}

bool KCSoundStream::HasDecoder() const {
    Lock lock(KEL::g_SoundLock);
    return vorbis != nullptr;
}

bool KCSoundStream::HasSource() const {
    Lock lock(KEL::g_SoundLock);
    return source != 0;
}

bool KCSoundStream::CheckError() {
    Lock lock(KEL::g_SoundLock);
    if (context == nullptr || Backend()->Error() == 0) return false;
    Stop();
    return true;
}

void KCSoundStream::SetGain(float value) {
    Lock lock(KEL::g_SoundLock);
    gain = value;
    if (context != nullptr && source != 0) Backend()->SetGain(source, gain);
}

void KCSoundStream::KeepPlaying() {
    KEL::KISoundBackend* backend = Backend();
    if (!playing || elapsed == 0.0f || backend->IsPlaying(source)) return;
    // A source that ran dry counts every queued buffer as processed, heard
    // or not: all of them are refilled before it plays again, or it would
    // repeat what it has already played.
    for (int processed = backend->BuffersProcessed(source); processed > 0; --processed) {
        unsigned buffer = backend->UnqueueBuffer(source);
        if (buffer != 0 && !endOfData && Decode(buffer) > 0) {
            backend->QueueBuffer(source, buffer);
        } else {
            endOfData = true;
        }
    }
    if (backend->BuffersQueued(source) == 0) {
        Stop();
        return;
    }
    backend->Play(source);
    CheckError();
}

void KCSoundStream::Update() {
    Lock lock(KEL::g_SoundLock);
    if (context == nullptr || source == 0 || !playing) return;
    KEL::KISoundBackend* backend = Backend();
    if (wholeFile) {
        if (!backend->IsPlaying(source)) Stop();
        return;
    }
    if (!backend->IsPlaying(source)) {
        if (endOfData) {
            // The queue has played out: the stream stops and rewinds.
            Stop();
            return;
        }
        KeepPlaying();
    } else if (!endOfData && backend->BuffersProcessed(source) > 0) {
        // One buffer per pass: the oldest, refilled with the next chunk.
        unsigned buffer = backend->UnqueueBuffer(source);
        if (buffer != 0 && Decode(buffer) > 0) {
            backend->QueueBuffer(source, buffer);
        } else {
            endOfData = true;  // the end, or data that cannot be decoded
        }
    }
    elapsed += KEL::g_FrameDelta.load();
}

void KCSoundStream::Detach() {
    Lock lock(KEL::g_SoundLock);
    if (context == nullptr) return;
    KEL::KISoundBackend* backend = Backend();
    if (source != 0) ReleaseSource();
    if (wholeFile) {
        backend->DeleteBuffer(bufferA);
        backend->DeleteBuffer(bufferB);
        bufferA = bufferB = 0;
        backend->Error();
    }
    device->Detach(this);
    context = nullptr;
    device = nullptr;
}

double KCSoundStream::TotalSeconds() const { return totalSeconds; }
