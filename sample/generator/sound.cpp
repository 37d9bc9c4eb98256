/*
 * Makes the sample game's audio from code and packs it as Ogg Vorbis. speak turns a UTF-8 line
 * into morae: kana are read by vowel row and consonant class, kanji become two seeded morae and
 * punctuation becomes pauses. It then renders each mora sample by sample: a differentiated
 * half-sine glottal pulse drives three resonators whose formants glide toward the mora's vowel,
 * with a noise burst or hiss for the consonant and an optional radio band-pass. sound_effect
 * builds each named effect in a silent buffer from struck partials, gliding tones and filtered
 * noise. encode_vorbis takes either kind of mono buffer at kSampleRate and returns the bytes of
 * one Ogg stream.
 */
#include "sound.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "random.h"

namespace sample {
namespace {

constexpr double kPi = 3.14159265358979323846;
// A double copy of the sample rate, so every division below is done in floating point.
constexpr double kRate = kSampleRate;

// Two-pole resonator (one formant).
struct Resonator {
    // The last two outputs carry over between calls, so one Resonator must be stepped once per
    // sample, in order.
    double y1 = 0, y2 = 0;
    // Output is (1-r)·x plus feedback from the two previous outputs. r sets the bandwidth: 90 Hz
    // gives r = exp(-π·90/22050) ≈ 0.987. The cosine term places the peak at freq, and the
    // coefficients are recomputed on each call, so a gliding frequency takes effect at once.
    double step(double x, double freq, double bandwidth) {
        const double r = std::exp(-kPi * bandwidth / kRate);
        const double b1 = 2 * r * std::cos(2 * kPi * freq / kRate), b2 = -r * r;
        const double y = (1 - r) * x + b1 * y1 + b2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// One-pole low-pass and high-pass for shaping noise.
struct OnePole {
    // high runs through low, so both share this state; one object serves one filter chain.
    double z = 0;
    double low(double x, double cutoff) {
        // A cutoff of 3000 Hz gives a = exp(-2π·3000/22050) ≈ 0.425, so each output keeps 42.5% of
        // the previous one.
        const double a = std::exp(-2 * kPi * cutoff / kRate);
        z = (1 - a) * x + a * z;
        return z;
    }
    // The input minus its low-passed part leaves what lies above the cutoff.
    double high(double x, double cutoff) { return x - low(x, cutoff); }
};

// Scales every sample so the largest magnitude becomes peak. An all-silent buffer (m = 0) is left
// as it is rather than divided by zero.
void normalise(std::vector<float>& s, double peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    if (m > 0)
        for (float& v : s) v = static_cast<float>(v * peak / m);
}

// ---- Voice --------------------------------------------------------------------------

struct Mora {
    char vowel = 'a';       // a i u e o, n (nasal), or ' ' (pause)
    char consonant = 0;     // 0 none, 'p' plosive, 's' fricative, 'm' nasal/glide
    double length = 1.0;    // in morae
    double pitch_bend = 0;  // added to the contour (octaves)
};

// Decodes by the lead byte alone: below 0x80 is one byte, below 0xE0 two, below 0xF0 three, else
// four; continuation bytes are not checked. For あ (E3 81 82) the lead gives 0x03, then
// 0x03<<6|0x01 = 0xC1 and 0xC1<<6|0x02 = 0x3042.
std::u32string decode_utf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // A sequence cut off by the end of the string ends decoding, and its bytes are dropped.
        if (i + n > s.size()) break;
        char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (int k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += cp;
        i += n;
    }
    return out;
}

// Vowel and consonant class of a hiragana character (katakana is folded onto it).
bool kana_sound(char32_t cp, Mora& m) {
    // Katakana in this range sit 0x60 above their hiragana, so subtracting folds カ (0x30AB) onto か
    // (0x304B).
    if (cp >= 0x30A1 && cp <= 0x30F6) cp -= 0x60;
    // Each string holds the kana whose vowel is a, i, u, e or o, in that order; the index of the
    // string found picks the vowel letter.
    static const std::u32string rows[5] = {
        U"あかがさざただなはばぱまやらわぁゃゎ", U"いきぎしじちぢにひびぴみりぃゐ",
        U"うくぐすずつづぬふぶぷむゆるぅゅゔ", U"えけげせぜてでねへべぺめれぇゑ",
        U"おこごそぞとどのほぼぽもよろをぉょ"};
    static const std::u32string plosive =
        U"かがきぎくぐけげこごただちぢつづてでとどぱぴぷぺぽばびぶべぼ";
    static const std::u32string fricative = U"さざしじすずせぜそぞはひふへほ";
    static const std::u32string vowels = U"あいうえおぁぃぅぇぉ";
    // ん is a nasal mora with no consonant and the default length.
    if (cp == U'ん') {
        m.vowel = 'n';
        return true;
    }
    // っ becomes a short pause of 0.6 mora.
    if (cp == U'っ') {
        m.vowel = ' ';
        m.length = 0.6;
        return true;
    }
    for (int v = 0; v < 5; ++v)
        if (rows[v].find(cp) != std::u32string::npos) {
            m.vowel = "aiueo"[v];
            // A bare vowel has no consonant, the plosive and fricative lists give 'p' and 's', and
            // every other kana in the rows (な, ま, や, ら, わ and so on) falls to 'm'.
            m.consonant = vowels.find(cp) != std::u32string::npos      ? 0
                          : plosive.find(cp) != std::u32string::npos   ? 'p'
                          : fricative.find(cp) != std::u32string::npos ? 's'
                                                                       : 'm';
            return true;
        }
    // Any other character leaves m untouched and is reported as not kana.
    return false;
}

// Each kana gives one mora, ー repeats the previous mora without its consonant and a kanji gives
// two. Commas and similar marks give a 1.6-mora pause, and sentence ends bend the last voiced mora
// and add a 2.2-mora pause. Characters of no listed kind, such as Latin letters and digits, are
// skipped.
std::vector<Mora> morae_of(const std::string& text) {
    std::vector<Mora> out;
    for (char32_t cp : decode_utf8(text)) {
        Mora m;
        if (kana_sound(cp, m)) {
            out.push_back(m);
        } else if (cp == U'ー' && !out.empty()) {
            // ー with nothing before it is ignored; after a pause it repeats the pause.
            Mora held = out.back();
            held.consonant = 0;
            out.push_back(held);
        } else if (cp >= 0x4E00 && cp <= 0x9FFF) {
            // A kanji reads as two morae; their vowels come from the character itself.
            Random r(cp);
            // Random is seeded by the code point, and both vowel and consonant are drawn from it.
            // The vowel table lists a, o and u twice, so they come up twice as often as i and e,
            // and 'm' is likewise doubled among consonants.
            for (int k = 0; k < 2; ++k) {
                Mora km;
                km.vowel = "aiueoaou"[r.below(8)];
                km.consonant = "psmm"[r.below(4)];
                out.push_back(km);
            }
        } else if (cp == U'、' || cp == U'，' || cp == U'…' || cp == U'―' || cp == U'　') {
            // A pause mora: no vowel sound, no consonant, no bend.
            out.push_back({' ', 0, 1.6, 0});
        } else if (cp == U'。' || cp == U'！' || cp == U'？' || cp == U'\n') {
            // Only a voiced mora takes the bend, in octaves: rising for ？ and ！, falling for 。 and
            // a line break. A run of marks therefore never bends a pause.
            if (!out.empty() && out.back().vowel != ' ')
                out.back().pitch_bend = cp == U'？' ? 0.25 : cp == U'！' ? 0.15 : -0.1;
            out.push_back({' ', 0, 2.2, 0});
        }
    }
    while (!out.empty() && out.back().vowel == ' ') out.pop_back();
    // The trailing pauses were dropped, so the phrase ends on its last voiced mora and its total
    // length counts no silence at the end.
    return out;
}

// The first three formant frequencies in Hz for each vowel. Anything else, the nasal 'n' included,
// gets the default set.
std::array<double, 3> formants(char vowel) {
    switch (vowel) {
        case 'a':
            return {850, 1220, 2810};
        case 'i':
            return {310, 2790, 3310};
        case 'u':
            return {370, 1400, 2700};
        case 'e':
            return {560, 2300, 3000};
        case 'o':
            return {520, 920, 2800};
        default:
            return {280, 1700, 2600};  // the moraic nasal
    }
}

}  // namespace

// Returns pitch, brightness and speed for the listed names. An empty name is narration and the
// only voice with radio set. Every other name gets 180 Hz at neutral brightness and speed.
Voice voice_for(const std::string& speaker) {
    if (speaker == "ミナ" || speaker == "・ミナ・") return {265, 1.12, 1.15, false};
    if (speaker == "ソラ" || speaker == "・ソラ・" || speaker == "？？？")
        return {225, 1.05, 0.9, false};
    if (speaker.empty()) return {120, 0.88, 1.1, true};  // narration with a voice: the radio
    return {180, 1.0, 1.0, false};
}

// Renders the morae one after another into mono samples and stops at max_seconds, even inside a
// mora. Filter states, glottal phase and formant positions carry across mora boundaries, so the
// sound runs on without a jump.
std::vector<float> speak(const std::string& text, const Voice& voice, uint64_t seed,
                         double max_seconds) {
    const std::vector<Mora> morae = morae_of(text);
    // At speed 1 a mora lasts 0.11 s, 2425 samples at 22050 Hz; speed 1.15 shortens it to about
    // 0.096 s.
    const double mora_seconds = 0.11 / voice.speed;
    std::vector<float> out;
    Random noise(seed);
    Resonator f1, f2, f3, n1;
    OnePole hiss_shape, radio_low, radio_high;
    double phase = 0, prev_source = 0;
    // The formants start at the first vowel rather than gliding into it; an empty text uses a.
    std::array<double, 3> current = formants(morae.empty() ? 'a' : morae[0].vowel);
    double total = 0;
    // Total length in morae, which places each sample within the phrase contour.
    for (const Mora& m : morae) total += m.length;
    double elapsed = 0;
    // At the default 2.6 s the cap is 57330 samples; reserving it avoids regrowth.
    const size_t limit = static_cast<size_t>(max_seconds * kRate);
    out.reserve(limit);
    for (size_t mi = 0; mi < morae.size() && out.size() < limit; ++mi) {
        const Mora& m = morae[mi];
        // Samples in this mora, truncated: a 0.6-mora pause at speed 1 gives 1455.
        const size_t n = static_cast<size_t>(m.length * mora_seconds * kRate);
        // A pause glides the formants toward a, so they keep moving while silent.
        const std::array<double, 3> target = formants(m.vowel == ' ' ? 'a' : m.vowel);
        for (size_t i = 0; i < n && out.size() < limit; ++i) {
            const double t = double(i) / n;  // position inside the mora
            // The fraction of the phrase spoken so far, from 0 to 1; the divisor is held at 1 or
            // more.
            const double progress = (elapsed + t * m.length) / std::max(total, 1.0);
            // Phrase contour: a rise at the start, a slow fall, and the mora's bend at its end.
            const double contour = 0.08 * std::sin(kPi * std::min(progress * 4, 1.0)) -
                                   0.22 * progress + m.pitch_bend * t * t;
            // The contour is in octaves. It has a bump that peaks at +0.08 an eighth of the way
            // through and is gone by a quarter, plus a fall to -0.22 at the end, so 265 Hz ends
            // near 265·2^-0.22 ≈ 228 Hz. The mora's bend is added and grows with t². The second
            // factor is a 1% vibrato at 5.5 Hz, timed by the samples already written.
            const double f0 = voice.pitch * std::pow(2.0, contour) *
                              (1 + 0.01 * std::sin(2 * kPi * 5.5 * (out.size() / kRate)));
            // Each formant moves 0.4% of the remaining way to its target per sample, a time
            // constant of about 250 samples (11 ms), so vowels blend rather than switch.
            for (int k = 0; k < 3; ++k) current[k] += (target[k] - current[k]) * 0.004;
            // Phase counts glottal periods; f0/kRate is well under 1, so one subtraction keeps it
            // in [0, 1).
            phase += f0 / kRate;
            if (phase >= 1) phase -= 1;
            // The pulse is a half-sine over the first 60% of each period and zero for the rest.
            const double glottal = phase < 0.6 ? std::sin(kPi * phase / 0.6) : 0.0;
            // The excitation is the pulse's change since the last sample, scaled by 6; prev_source
            // carries it across morae.
            double source = (glottal - prev_source) * 6.0;
            prev_source = glottal;
            // Pauses are silent, and the nasal is quieter at 0.45.
            double amp = m.vowel == ' ' ? 0.0 : (m.vowel == 'n' ? 0.45 : 1.0);
            // The envelope rises over the first twelfth of the mora and dips in its last 8%,
            // reaching 0.35 at the end, so neighbouring voiced morae never fall fully silent.
            amp *= std::min(1.0, t * 12) * std::min(1.0, (1 - t) * 8 + 0.35);
            // The consonant part added after voicing works by class. 'p' is a resonated noise
            // burst over the first 12% that fades linearly, and 's' is a hiss high-passed at 3000
            // Hz over the first 30%. 'm' scales the voiced sample from half level at t = 0 to full
            // at t = 0.2.
            double sample = 0;
            // Only voiced samples get the small added noise and the brightness-scaled formants.
            if (amp > 0) {
                source += noise.range(-0.04, 0.04);
                const double b = voice.brightness;
                sample = f1.step(source, current[0] * b, 90) * 1.0 +
                         f2.step(source, current[1] * b, 120) * 0.6 +
                         f3.step(source, current[2] * b, 170) * 0.3;
                sample *= amp;
            } else {
                // In a pause the resonators still run on zero input, so their ringing dies away
                // and their state is current when voicing resumes.
                f1.step(0, current[0], 90);
                f2.step(0, current[1], 120);
                f3.step(0, current[2], 170);
            }
            // The consonant: a burst or a hiss at the start of the mora.
            if (m.consonant == 'p' && t < 0.12)
                sample += n1.step(noise.range(-1, 1), 1800, 900) * (0.12 - t) * 6;
            else if (m.consonant == 's' && t < 0.3)
                sample += hiss_shape.high(noise.range(-1, 1), 3000) * 0.12 * (0.3 - t) / 0.3;
            else if (m.consonant == 'm' && t < 0.2)
                sample *= 0.5 + 2.5 * t;
            // The radio voice is limited to the band between 350 and 2800 Hz and gets a faint
            // noise floor on every sample, pauses included.
            if (voice.radio)
                sample =
                    radio_high.high(radio_low.low(sample, 2800), 350) + noise.range(-0.01, 0.01);
            out.push_back(static_cast<float>(sample));
        }
        // elapsed counts whole morae, so progress stays continuous across a mora boundary.
        elapsed += m.length;
    }
    // Fade the last 30 ms so a cut phrase does not click.
    const size_t fade = std::min(out.size(), static_cast<size_t>(0.03 * kRate));
    // The sample i places from the end is scaled by i/fade, so the very last one becomes 0; 30 ms
    // is 661 samples.
    for (size_t i = 0; i < fade; ++i)
        out[out.size() - 1 - i] *= static_cast<float>(double(i) / fade);
    // The peak becomes 0.6 whatever the filter gains were; an all-zero phrase stays silent.
    normalise(out, 0.6);
    return out;
}

// ---- Effects --------------------------------------------------------------------------

namespace {

// Zeros for the given length, truncated to whole samples. Each effect adds into such a buffer, and
// no sound runs past its end.
std::vector<float> silence(double seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f);
}

// A struck bell or chime: inharmonic partials with exponential decay.
void strike(std::vector<float>& s, double at, double f, double decay, double gain,
            std::initializer_list<std::pair<double, double>> partials) {
    // Each partial is a sine at f·ratio whose decay rate is decay·ratio, so upper partials die
    // first. The sound runs from at to the end of the buffer with a 2.5 ms onset, since t·400
    // reaches 1 at 1/400 s. A start past the end adds nothing.
    const size_t start = static_cast<size_t>(at * kRate);
    for (size_t i = start; i < s.size(); ++i) {
        const double t = (i - start) / kRate;
        double v = 0;
        for (const auto& [ratio, weight] : partials)
            v += weight * std::sin(2 * kPi * f * ratio * t) * std::exp(-t * decay * ratio);
        s[i] += static_cast<float>(gain * v * std::min(1.0, t * 400));
    }
}

// Adds a tone gliding linearly from f0 to f1, built from harmonics sine harmonics at 1/h amplitude
// with linear attack and release ramps. Samples past the buffer end are dropped.
void tone(std::vector<float>& s, double at, double seconds, double f0, double f1, double gain,
          double attack, double release, int harmonics) {
    const size_t start = static_cast<size_t>(at * kRate);
    const size_t n = static_cast<size_t>(seconds * kRate);
    double phase = 0;
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
        const double t = i / kRate;
        const double f = f0 + (f1 - f0) * (t / seconds);
        // Phase accumulates the instantaneous frequency, so the glide stays continuous.
        phase += f / kRate;
        double v = 0;
        for (int h = 1; h <= harmonics; ++h) v += std::sin(2 * kPi * phase * h) / h;
        // When release is long against the tone, the ramps meet early. The 0.28 s calls with 0.03
        // s attack and 0.1 s release are at full level only from 0.03 s to 0.18 s.
        const double env = std::min(1.0, t / attack) * std::min(1.0, (seconds - t) / release);
        s[start + i] += static_cast<float>(gain * v * env);
    }
}

// Adds noise limited to the band from low to high by a low-pass at high followed by a high-pass at
// low, shaped by the same linear envelope as tone.
void noise_burst(std::vector<float>& s, double at, double seconds, double low, double high,
                 double gain, uint64_t seed, double attack, double release) {
    Random r(seed);
    OnePole lp, hp;
    const size_t start = static_cast<size_t>(at * kRate);
    const size_t n = static_cast<size_t>(seconds * kRate);
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
        const double t = i / kRate;
        const double v = hp.high(lp.low(r.range(-1, 1), high), low);
        const double env = std::min(1.0, t / attack) * std::min(1.0, (seconds - t) / release);
        s[start + i] += static_cast<float>(gain * v * env);
    }
}

}  // namespace

// One entry for each effect that sound_effect builds, in the order of its branches; the list is
// built on the first call.
const std::vector<std::string>& sound_effect_names() {
    static const std::vector<std::string> names = {"ジングル", "汽笛", "波",       "カモメ",
                                                   "ドアベル", "扉",   "鐘",       "風",
                                                   "ラジオ",   "花火", "きらめき", "決定"};
    return names;
}

// Each named effect fills a silent buffer of fixed length, layers strikes, tones and noise into
// it, and is normalised to a 0.7 peak. An unknown name returns an empty buffer before normalising.
std::vector<float> sound_effect(const std::string& name) {
    std::vector<float> s;
    if (name == "ジングル") {
        s = silence(2.6);
        // Four strikes 0.12 s apart on rising frequencies, then a higher fifth strike at 0.7 s.
        const double notes[] = {523.25, 659.25, 783.99, 1046.5};
        for (int i = 0; i < 4; ++i)
            strike(s, 0.12 * i, notes[i], 1.6, 0.3, {{1, 1}, {2.0, 0.3}, {3.01, 0.12}});
        strike(s, 0.7, 1318.5, 1.2, 0.25, {{1, 1}, {2.76, 0.2}});
    } else if (name == "汽笛") {
        s = silence(2.4);
        tone(s, 0.0, 2.3, 110, 108, 0.35, 0.25, 0.6, 8);
        tone(s, 0.0, 2.3, 164.8, 162, 0.25, 0.3, 0.6, 6);
    } else if (name == "波") {
        s = silence(3.0);
        noise_burst(s, 0.0, 3.0, 80, 900, 1.0, 3, 1.2, 1.5);
        noise_burst(s, 0.8, 1.6, 400, 3000, 0.3, 4, 0.3, 1.2);
    } else if (name == "カモメ") {
        s = silence(1.6);
        // Three rising calls 0.35 s apart, each 80 Hz lower than the one before.
        for (int i = 0; i < 3; ++i)
            tone(s, 0.35 * i, 0.28, 1500 - i * 80, 2100 - i * 80, 0.25, 0.03, 0.1, 3);
    } else if (name == "ドアベル") {
        s = silence(1.4);
        strike(s, 0.0, 1568, 3.5, 0.3, {{1, 1}, {2.4, 0.3}});
        strike(s, 0.18, 1318.5, 3.0, 0.3, {{1, 1}, {2.4, 0.3}});
    } else if (name == "扉") {
        s = silence(1.2);
        noise_burst(s, 0.0, 0.25, 40, 300, 1.2, 5, 0.005, 0.2);
        tone(s, 0.2, 0.8, 220, 180, 0.1, 0.1, 0.3, 12);
    } else if (name == "鐘") {
        s = silence(1.5);
        Random r(6);
        // Fourteen strikes at random times in the first half second, between 2400 and 3600 Hz.
        for (int i = 0; i < 14; ++i)
            strike(s, r.range(0, 0.5), r.range(2400, 3600), 6, 0.08, {{1, 1}, {1.5, 0.4}});
    } else if (name == "風") {
        s = silence(2.6);
        noise_burst(s, 0.0, 2.6, 300, 1400, 1.0, 7, 1.0, 1.2);
    } else if (name == "ラジオ") {
        s = silence(1.2);
        noise_burst(s, 0.0, 1.2, 500, 6000, 0.6, 8, 0.05, 0.3);
        tone(s, 0.1, 0.8, 1800, 900, 0.08, 0.1, 0.2, 1);
    } else if (name == "花火") {
        s = silence(2.2);
        noise_burst(s, 0.0, 0.35, 30, 200, 1.5, 9, 0.002, 0.3);
        Random r(10);
        // Forty 20 ms crackles after the opening thump, placed between 0.4 and 1.8 s, each with
        // its own noise seed.
        for (int i = 0; i < 40; ++i)
            noise_burst(s, 0.4 + r.range(0, 1.4), 0.02, 2000, 8000, 0.4, 11 + i, 0.001, 0.015);
    } else if (name == "きらめき") {
        s = silence(1.8);
        // Eight strikes 0.1 s apart, each 2^(1/6) above the last, so the eighth rings at
        // 1046.5·2^(7/6) ≈ 2349 Hz.
        for (int i = 0; i < 8; ++i)
            strike(s, 0.1 * i, 1046.5 * std::pow(2.0, i / 6.0), 3.0, 0.15, {{1, 1}, {3, 0.1}});
    } else if (name == "決定") {
        s = silence(0.25);
        tone(s, 0.0, 0.2, 880, 1320, 0.3, 0.005, 0.1, 2);
    } else {
        return {};
    }
    normalise(s, 0.7);
    return s;
}

// ---- Ogg Vorbis ------------------------------------------------------------------------

std::vector<uint8_t> encode_vorbis(const std::vector<float>& samples, int serial, float quality) {
    // Sets up mono VBR at kSampleRate. A refused setup clears the info and throws before any other
    // state exists to free.
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kSampleRate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("libvorbisenc refused the encoder settings");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    std::vector<uint8_t> out;
    auto put_page = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comment, code;
    // The three Vorbis header packets go in first and are flushed, so they end their own pages and
    // the audio starts on a fresh page.
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) put_page(page);

    // Takes every block the analysis has ready, encodes it and writes out each page the stream
    // fills; partial pages wait in the stream.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) put_page(page);
            }
        }
    };
    constexpr size_t kChunk = 4096;
    // Samples go into channel 0 in chunks of 4096 frames, and each chunk is drained at once.
    for (size_t pos = 0; pos < samples.size(); pos += kChunk) {
        const size_t n = std::min(kChunk, samples.size() - pos);
        float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        std::copy(samples.begin() + static_cast<long>(pos),
                  samples.begin() + static_cast<long>(pos + n), buffer[0]);
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    // Writing zero samples marks the end of input, so the last drain emits the final packets and
    // the closing flush writes the partly filled last page. An empty buffer yields headers and
    // this end only.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page) != 0) put_page(page);

    // Released in the reverse order of setup; the returned vector holds the whole stream.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace sample
