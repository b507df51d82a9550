#include "engine/audio/SdlMixerAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace roll {
namespace {

#if defined(__linux__) && !defined(__ANDROID__)
extern "C" void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints every step of a failed device lookup to stderr (nine lines on a machine without a
// sound card) before SDL reports the failure itself. SDL loads ALSA at run time, so the same
// library is loaded here and told to keep quiet; the game logs one warning of its own instead.
void SilenceAlsa() {
  // One attempt is enough, whether or not the library is found.
  static bool done = false;
  if (done) return;
  done = true;
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!lib) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  // A library without this symbol is left as it is.
  if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(&SilentAlsaError);
  // The library stays loaded: SDL uses it, and the handler must outlive every call.
}
#else
void SilenceAlsa() {}
#endif

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kStartChannels = 32;

// Maps 0 to 1 onto the mixer's integer scale, where the maximum is 128: 0.5 gives 64, and anything
// above 1 gives 128.
int MixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

// Owns one decoded sound. The pointer arrives through the future and is moved to `chunk` by
// whoever first waits for it, so `chunk` means nothing until `taken` is set.
struct SdlMixerAudioBackend::Chunk {
  std::shared_future<Mix_Chunk*> decoded;
  Mix_Chunk* chunk = nullptr;
  bool taken = false;  // `decoded` has been waited for
  ~Chunk() {
    // A decode nobody collected is fetched here, or its memory would leak.
    if (!taken && decoded.valid()) chunk = decoded.get();
    if (chunk) Mix_FreeChunk(chunk);
  }
};

namespace {

// The whole sound, read by the content rules (SDL opening a FIFO itself would wait).
Mix_Chunk* ReadAndDecodeClip(const std::string& path) {
  std::string bytes;
  try {
    bytes = ContentLoader::ReadDiskFile(path, path);
  } catch (const ContentError& e) {
    log::Warn("audio", "cannot read '{}': {}", path, e.reason());
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!chunk) log::Warn("audio", "cannot decode '{}': {}", path, Mix_GetError());
  return chunk;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// A page runs the game on its one thread: a clip is decoded when it is first asked for.
class SdlMixerAudioBackend::Decoder {
public:
  std::shared_future<Mix_Chunk*> Decode(const std::string& path) {
    std::promise<Mix_Chunk*> promise;
    promise.set_value(ReadAndDecodeClip(path));
    return promise.get_future().share();
  }
};
#else
// Decodes clips one after the other on a thread of its own, so loading content does not wait
// for Vorbis decoding; only SDL_mixer's loader runs there, never the mixer's state.
class SdlMixerAudioBackend::Decoder {
public:
  Decoder() : thread_([this] { Run(); }) {}
  ~Decoder() {
    {
      std::lock_guard lock(mutex_);
      // Set under the lock so the worker cannot miss it between testing its condition and going to
      // sleep.
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  std::shared_future<Mix_Chunk*> Decode(std::string path) {
    std::promise<Mix_Chunk*> promise;
    // The future has to be taken before the promise moves into the queue.
    auto result = promise.get_future().share();
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back({std::move(path), std::move(promise)});
    }
    wake_.notify_one();
    return result;
  }

private:
  struct Job {
    std::string path;
    std::promise<Mix_Chunk*> promise;
  };

  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, nothing left
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job.promise.set_value(ReadAndDecodeClip(job.path));
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stop_ = false;
  // Declared last because members are built in order: the thread starts using the mutex, queue and
  // flag at once.
  std::thread thread_;
};
#endif

struct SdlMixerAudioBackend::Music {
  std::string bytes;  // the file, which the music decodes from while it plays
  Mix_Music* music = nullptr;
  ~Music() {
    if (music) Mix_FreeMusic(music);
  }
};

// Returns null on failure, with the text in `error` if the caller gave one. Each step undoes the
// earlier ones when it fails, so a failed open leaves the audio subsystem as it was.
std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open(std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  SilenceAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("no audio");
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kBufferFrames) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail("cannot open the sound device");
  }
  Mix_Init(MIX_INIT_OGG);
  std::unique_ptr<SdlMixerAudioBackend> b(new SdlMixerAudioBackend());
  // Sized by what the mixer actually granted, since the table index is the mixer's channel number.
  b->channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kStartChannels)));
  return b;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
  // Playback stops first so that no channel still reads a chunk when it is freed.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  // Joining the worker also has to precede closing the device, because the mixer's loader converts
  // to the open device's format.
  decoder_.reset();  // every decode finished or dropped
  chunks_.clear();   // chunks and music must go before the device closes
  musics_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

template <class F>
void SdlMixerAudioBackend::ForChannels(AudioSourceId source, F f) const {
  // Scans the whole table by index, so the callback may clear the entry it is given.
  for (std::size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].source == source) f(static_cast<int>(ch));
}

SdlMixerAudioBackend::Chunk* SdlMixerAudioBackend::ChunkOf(const AudioClip& clip) {
  if (clip.diskPath().empty()) {
    log::Warn("audio", "clip '{}' has no sound file to play", clip.name());
    return nullptr;
  }
  const std::string path = clip.diskPath().string();
  Chunk* c = Decode(path);
  if (!c->taken) {
    // A clip played before its decode is done waits for it here, once.
    c->chunk = c->decoded.get();
    c->taken = true;
  }
  return c->chunk ? c : nullptr;
}

// Returns the cache entry for a path and queues a decode only the first time. The entry stays even
// when decoding fails, so a bad file is not tried again on each play. The worker thread starts
// with the first request.
SdlMixerAudioBackend::Chunk* SdlMixerAudioBackend::Decode(const std::string& path) {
  auto it = chunks_.find(path);
  if (it == chunks_.end()) {
    auto c = std::make_unique<Chunk>();
    if (!decoder_) decoder_ = std::make_unique<Decoder>();
    c->decoded = decoder_->Decode(path);
    it = chunks_.emplace(path, std::move(c)).first;
  }
  return it->second.get();
}

// Blocks until every clip queued so far is decoded, after which playing one of them does not wait.
void SdlMixerAudioBackend::WaitForDecodes() {
  for (auto& [path, c] : chunks_) {
    if (c->taken) continue;
    c->chunk = c->decoded.get();
    c->taken = true;
  }
}

SdlMixerAudioBackend::Music* SdlMixerAudioBackend::MusicOf(const AudioClip& clip) {
  if (clip.diskPath().empty()) {
    log::Warn("audio", "clip '{}' has no sound file to play", clip.name());
    return nullptr;
  }
  const std::string path = clip.diskPath().string();
  auto it = musics_.find(path);
  if (it == musics_.end()) {
    auto m = std::make_unique<Music>();
    try {
      m->bytes = ContentLoader::ReadDiskFile(path, path);
      m->music = Mix_LoadMUS_RW(SDL_RWFromConstMem(m->bytes.data(), static_cast<int>(m->bytes.size())), 1);
      if (!m->music) log::Warn("audio", "cannot open '{}': {}", path, Mix_GetError());
    } catch (const ContentError& e) {
      log::Warn("audio", "cannot read '{}': {}", path, e.reason());
    }
    it = musics_.emplace(path, std::move(m)).first;
  }
  return it->second->music ? it->second.get() : nullptr;
}

void SdlMixerAudioBackend::Preload(const AudioClip& clip) {
  if (clip.diskPath().empty()) return;
  if (clip.stream())
    MusicOf(clip);
  else
    Decode(clip.diskPath().string());
}

void SdlMixerAudioBackend::ApplyMusicVolume() const {
  if (!musicSource_) return;
  // The mixer's master volume covers the channels only; the music stream is scaled here.
  auto it = sources_.find(musicSource_);
  float v = it == sources_.end() ? 1.0f : (it->second.mute ? 0.0f : it->second.volume);
  // With a source volume of 0.5 and a master of 0.5, the product 0.25 becomes 32 of 128.
  Mix_VolumeMusic(MixerVolume(v * masterVolume_));
}

void SdlMixerAudioBackend::StopMusic(AudioSourceId source) {
  // The zero test matters because musicSource_ is also 0 when no music plays.
  if (!source || musicSource_ != source) return;
  Mix_HaltMusic();
  musicSource_ = 0;
}

void SdlMixerAudioBackend::ApplyVolume(int channel) const {
  const Channel& c = channels_[static_cast<std::size_t>(channel)];
  auto it = sources_.find(c.source);
  float v = it == sources_.end() ? 1.0f : (it->second.mute ? 0.0f : it->second.volume);
  // The master volume is left out because the mixer applies it to channels itself; including it
  // would count it twice.
  Mix_Volume(channel, MixerVolume(v * c.scale));
}

// Starts a chunk on a free channel and records the owner. `main` tells the source's own clip from
// its one-shots, and `loops` counts repeats after the first pass, with -1 for endless.
void SdlMixerAudioBackend::StartOn(AudioSourceId source, const AudioClip& clip, bool main, int loops, float scale) {
  Chunk* chunk = ChunkOf(clip);
  if (!chunk) return;
  int ch = Mix_PlayChannel(-1, chunk->chunk, loops);
  if (ch < 0) {
    // Every channel is busy: make more rather than drop the sound.
    int now = Mix_AllocateChannels(-1);
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(now * 2)));
    ch = Mix_PlayChannel(-1, chunk->chunk, loops);
    if (ch < 0) {
      log::Warn("audio", "cannot play '{}': {}", clip.name(), Mix_GetError());
      return;
    }
  }
  // The channel may have been another source's sound that has ended; it is this one's now.
  channels_[static_cast<std::size_t>(ch)] = {source, main, scale};
  // Must follow the table entry, from which it reads the source and scale. It also replaces the
  // volume left on the channel by its previous sound.
  ApplyVolume(ch);
  const Source& s = sources_[source];
  // A sound started during a pause is held at once and resumes with the rest.
  if (paused_ || s.paused) Mix_Pause(ch);
}

void SdlMixerAudioBackend::Play(AudioSourceId source, const AudioClip& clip, bool loop) {
  ForChannels(source, [&](int ch) {
    // Only the source's own clip is cut off; its one-shots keep sounding.
    if (channels_[static_cast<std::size_t>(ch)].main) {
      Mix_HaltChannel(ch);
      channels_[static_cast<std::size_t>(ch)] = {};
    }
  });
  // The source's previous clip may have been streamed even if the new one is not.
  StopMusic(source);
  Source& s = sources_[source];
  s.paused = false;
  if (!clip.stream()) {
    StartOn(source, clip, true, loop ? -1 : 0, 1);
    return;
  }
  Music* music = MusicOf(clip);
  if (!music) return;
  // Set before the volume call, which looks up the source through it. Starting music replaces
  // whatever was streaming, so another source loses the slot here.
  musicSource_ = source;
  ApplyMusicVolume();
  // Music counts total plays, so once is 1 here where a channel takes 0.
  if (Mix_PlayMusic(music->music, loop ? -1 : 1) != 0) {
    log::Warn("audio", "cannot play '{}': {}", clip.name(), Mix_GetError());
    musicSource_ = 0;
    return;
  }
  if (paused_) Mix_PauseMusic();
}

void SdlMixerAudioBackend::Stop(AudioSourceId source) {
  ForChannels(source, [&](int ch) {
    Mix_HaltChannel(ch);
    channels_[static_cast<std::size_t>(ch)] = {};
  });
  StopMusic(source);
  sources_[source].paused = false;
}

void SdlMixerAudioBackend::Pause(AudioSourceId source) {
  sources_[source].paused = true;
  ForChannels(source, [](int ch) { Mix_Pause(ch); });
  if (musicSource_ == source) Mix_PauseMusic();
}

void SdlMixerAudioBackend::UnPause(AudioSourceId source) {
  sources_[source].paused = false;
  // Under the global pause only the flag changes; SetPaused(false) later resumes the sound because
  // the flag is clear.
  if (paused_) return;
  ForChannels(source, [](int ch) { Mix_Resume(ch); });
  if (musicSource_ == source) Mix_ResumeMusic();
}

void SdlMixerAudioBackend::PlayOneShot(AudioSourceId source, const AudioClip& clip, float volumeScale) {
  StartOn(source, clip, false, 0, volumeScale);
}

void SdlMixerAudioBackend::SetVolume(AudioSourceId source, float volume) {
  sources_[source].volume = volume;
  ForChannels(source, [&](int ch) { ApplyVolume(ch); });
  if (musicSource_ == source) ApplyMusicVolume();
}

void SdlMixerAudioBackend::SetMute(AudioSourceId source, bool mute) {
  sources_[source].mute = mute;
  ForChannels(source, [&](int ch) { ApplyVolume(ch); });
  if (musicSource_ == source) ApplyMusicVolume();
}

// The repeat count is given to the mixer when a sound starts, so a new setting arrives with the
// next Play.
void SdlMixerAudioBackend::SetLoop(AudioSourceId, bool) {}

bool SdlMixerAudioBackend::IsPlaying(AudioSourceId source) const {
  bool playing = false;
  // The mixer counts a paused channel as playing, hence the second test.
  ForChannels(source, [&](int ch) { playing = playing || (Mix_Playing(ch) && !Mix_Paused(ch)); });
  if (musicSource_ == source) playing = playing || (Mix_PlayingMusic() && !Mix_PausedMusic());
  return playing;
}

void SdlMixerAudioBackend::Release(AudioSourceId source) {
  // Stop touches the source's entry and would create it again, so erasing comes last.
  Stop(source);
  sources_.erase(source);
}

void SdlMixerAudioBackend::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  Mix_MasterVolume(MixerVolume(masterVolume_));
  // Channels follow the mixer's master volume, but the music has to be rescaled by hand.
  ApplyMusicVolume();
}

void SdlMixerAudioBackend::SetPaused(bool paused) {
  paused_ = paused;
  for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
    const Channel& c = channels_[ch];
    if (!c.source) continue;
    if (paused)
      Mix_Pause(static_cast<int>(ch));
    else if (!sources_[c.source].paused)
      Mix_Resume(static_cast<int>(ch));
  }
  if (!musicSource_) return;
  if (paused)
    Mix_PauseMusic();
  else if (!sources_[musicSource_].paused)
    Mix_ResumeMusic();
}

void SdlMixerAudioBackend::Update(float) {
  // Forget channels whose sound has ended, so a source no longer counts them.
  for (std::size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].source && !Mix_Playing(static_cast<int>(ch))) channels_[ch] = {};
  if (musicSource_ && !Mix_PlayingMusic()) musicSource_ = 0;
}

std::vector<int> SdlMixerAudioBackend::channelsOf(AudioSourceId source) const {
  std::vector<int> out;
  ForChannels(source, [&](int ch) { out.push_back(ch); });
  // Puts the source's own clip first and keeps the one-shots in channel order: channels 2, 5 and 7
  // with 5 as the main one give 5, 2, 7.
  std::stable_partition(out.begin(), out.end(), [&](int ch) { return channels_[static_cast<std::size_t>(ch)].main; });
  return out;
}

}  // namespace roll
