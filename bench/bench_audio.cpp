// Costs of the audio path: Vorbis decoding against libvorbisfile, the mixer's own work
// with two channels and music playing, FluidSynth synthesis (a held chord, and the piece
// playing at the sample game's first click wait), and the delay from play_voice to the
// first output sample.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "audio/fluid_synthesizer.h"
#include "audio/midi_file_player.h"
#include "audio/mixer.h"
#include "audio/sound_system.h"
#include "audio/vorbis_stream_decoder.h"
#include "authoring/sound_archive_writer.h"
#include "platform/system_clock.h"

namespace {

using namespace lv::audio;

const std::string kTone = std::string(LV_TEST_DATA) + "/audio/tone_stereo.ogg";

std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 44.1 kHz stereo: our decoder through staging and half copies.
void BM_VorbisDecoder(benchmark::State& state) {
    VorbisStreamDecoder decoder;
    std::vector<uint8_t> half;
    double seconds = 0;
    for (auto _ : state) {
        decoder.open_file(kTone);
        decoder.parse_headers();
        PcmFormat format;
        uint32_t bps = decoder.format(format);
        half.resize(bps / 2);
        std::size_t samples = 0;
        while (decoder.fill_staging()) {
            samples += std::min<std::size_t>(decoder.staged_samples(), half.size() / 2);
            decoder.copy_half(half.data(), static_cast<uint32_t>(half.size()));
        }
        decoder.clear_stream();
        seconds += static_cast<double>(samples) / (2.0 * format.rate);
    }
    state.counters["x_realtime"] =
        benchmark::Counter(seconds, benchmark::Counter::kIsRate);  // audio seconds per second
}
BENCHMARK(BM_VorbisDecoder)->Unit(benchmark::kMillisecond);

// The reference: libvorbisfile's float decode of the same stream.
void BM_VorbisFileReference(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        OggVorbis_File vf;
        if (ov_fopen(kTone.c_str(), &vf) != 0) {
            state.SkipWithError("cannot open the fixture");
            return;
        }
        long frames, total = 0;
        float** pcm;
        int section;
        while ((frames = ov_read_float(&vf, &pcm, 4096, &section)) > 0) {
            total += frames;
            benchmark::DoNotOptimize(pcm);
        }
        seconds += static_cast<double>(total) / 44100.0;
        ov_clear(&vf);
    }
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VorbisFileReference)->Unit(benchmark::kMillisecond);

struct SteadyMusic : lv::platform::AudioSource {
    void render(int16_t* out, std::size_t frames) override {
        for (std::size_t i = 0; i < frames * 2; ++i) out[i] = static_cast<int16_t>(i);
    }
};

// One second of output with the silent buffer, a voice (44.1 kHz stereo), an effect
// (22.05 kHz mono, resampled) and a music source that costs nothing to make, in the
// 1024-frame pieces an audio device asks for. Time per iteration / 1 s = share of a core.
void BM_MixerOwnCost(benchmark::State& state) {
    MixerLines lines;
    Mixer mixer(lines);
    SteadyMusic music;
    mixer.add_music_input(&music);
    auto make = [&](PcmFormat f) {
        auto b = mixer.create_buffer({f, f.bytes_per_second(), false});
        LockedRegion r;
        b->lock_all(r);
        for (uint32_t i = 0; i < r.len1; ++i) r.ptr1[i] = static_cast<uint8_t>(i * 31);
        b->unlock(r);
        b->set_volume(-300);
        b->play(true);
        return b;
    };
    auto silence = make(kOutputFormat);
    auto voice = make(PcmFormat{2, 44100, 16});
    auto effect = make(PcmFormat{1, 22050, 16});
    std::vector<int16_t> out(1024 * 2);
    for (auto _ : state) {
        for (int i = 0; i < 44100 / 1024 + 1; ++i) mixer.render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["core_percent"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * (44100 / 1024 + 1) * 1024 / 44100.0 / 100.0,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    mixer.remove_music_input(&music);
}
BENCHMARK(BM_MixerOwnCost)->Unit(benchmark::kMillisecond);

// FluidSynth making one second of a busy passage (an eight-note chord held).
void BM_FluidSynthesis(benchmark::State& state) {
    FluidSynthesizer synth;
    if (!synth.load_soundfont(FluidSynthesizer::kDefaultSoundFont)) {
        state.SkipWithError("no SoundFont");
        return;
    }
    for (int n = 0; n < 8; ++n) synth.short_message(0x90 | ((48 + n * 4) << 8) | (100 << 16));
    std::vector<int16_t> out(1024 * 2);
    for (auto _ : state) {
        for (int i = 0; i < 44100 / 1024 + 1; ++i) synth.render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["core_percent"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * (44100 / 1024 + 1) * 1024 / 44100.0 / 100.0,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FluidSynthesis)->Unit(benchmark::kMillisecond);

// The floor under the runtime's processor time at the sample game's first click wait,
// which scripts/measure-runtime.sh takes from its 5th second for 10 s: the synthesizer
// alone making those 10 s of the piece playing there, with the runtime's settings, as fast
// as it can. While that music plays, the audio thread cannot cost less than this.
void BM_SamplePieceSynthesis(benchmark::State& state) {
    const std::string path = std::string(LV_SAMPLE_GAME) + "/midi/M00.mid";
    struct Piece {
        FluidSynthesizer synth;
        MidiFilePlayer player{synth};
    };
    std::vector<int16_t> out(1024 * 2);
    auto render = [&](Piece& piece, int seconds) {
        for (int i = 0; i < seconds * 44100 / 1024; ++i) piece.synth.render(out.data(), 1024);
    };
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh synthesizer each time: the piece's own controllers and no tail of the last.
        auto piece = std::make_unique<Piece>();
        if (!piece->synth.load_soundfont(FluidSynthesizer::kDefaultSoundFont)) {
            state.SkipWithError("no SoundFont");
            break;
        }
        if (!piece->player.init() || !piece->player.load(path) ||
            !piece->player.play(false, 0, 0)) {
            state.SkipWithError(("cannot play " + path + " (build the sample game)").c_str());
            break;
        }
        render(*piece, 5);
        state.ResumeTiming();
        render(*piece, 10);
        state.PauseTiming();
        piece.reset();
        state.ResumeTiming();
    }
    state.counters["core_percent"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 10 / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SamplePieceSynthesis)->Unit(benchmark::kMillisecond);

// play_voice until it returns (the buffer plays): the first sample then goes out with
// the next buffer the device pulls, so the delay is this time plus at most one buffer.
void BM_PlayVoiceToFirstSample(benchmark::State& state) {
    auto dir =
        std::filesystem::temp_directory_path() / ("lv_bench_audio_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "voice");
    std::string error;
    auto archive = lv::authoring::build_sound_archive({{"v1", read_bytes(kTone)}}, error);
    std::ofstream(dir / "voice/sound_b.vbd", std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()),
               static_cast<std::streamsize>(archive.size()));

    struct Pulled : AudioOutput {
        lv::platform::AudioSource* source = nullptr;
        bool open(lv::platform::AudioSource* s, int) override {
            source = s;
            return true;
        }
        void close() override {}
    } output;
    lv::platform::SystemClock clock;
    SoundOptions options;
    options.game_dir = dir.string();
    SoundSystem sound(clock, options);
    sound.create_device(&output);
    sound.open_voice_archive(SoundSystem::kMainVoiceArchive);
    std::vector<int16_t> out(1024 * 2);
    int first_sample_late = 0;
    for (auto _ : state) {
        bool ok = sound.play_voice();
        state.PauseTiming();
        output.source->render(out.data(), 1024);
        // The tone fades in from zero: the first non-silent frame must be within the
        // first few of the buffer.
        int first = 0;
        while (first < 1024 && out[2 * first] == 0 && out[2 * first + 1] == 0) ++first;
        if (!ok || first > 8) ++first_sample_late;
        sound.stop_voice();
        state.ResumeTiming();
    }
    state.counters["late_starts"] = first_sample_late;
    state.counters["buffer_ms"] = 1024 * 1000.0 / 44100.0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlayVoiceToFirstSample)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
