/*
 * Renders JSON recipes into mono float buffers and writes them as WAV files. RenderEffect and
 * RenderMusic turn recipe entries into Voice records, and AddVoice mixes them into one buffer,
 * where they simply add up and may go beyond full scale. The mix then goes through Reverb. Finish
 * has to run before WriteWav, because it brings the sum to the wanted peak, while WriteWav just
 * clamps what is too loud. Noise seeds come from the code or the recipe, so a recipe gives the
 * same sound on each run.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace sfx {
namespace {

const double kTwoPi = 6.283185307179586;

// Deterministic noise so every build produces the same files.
struct Noise {
    uint32_t s;
    // A state of 0 would stay 0 through the shifts and xors below, so seed 0 becomes 1.
    explicit Noise(uint32_t seed) : s(seed ? seed : 1) {}
    // One xorshift step, then the 32-bit state is scaled from 0..2^32 to about -1..1.
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s) / 2147483648.0f - 1.0f;
    }
};

// A missing key gives the default, but a key that is present with another type, null included,
// throws, so a typo in a value is not silently ignored.
double Num(const Json& j, const char* k, double def) {
    auto it = j.find(k);
    if (it == j.end()) return def;
    if (!it->is_number()) throw std::runtime_error(std::string("'") + k + "' must be a number");
    return it->get<double>();
}

// Attack, then an exponential decay (decay > 0) or a hold with a linear release, always with
// a 4 ms ramp at the end so no voice stops on a non-zero sample.
double Envelope(double t, double d, double a, double decay, double r) {
    if (t < 0 || t >= d) return 0;
    // The factors multiply. With d = 0.2 and a = 0.002, t = 0.001 gives 0.5 from the attack; with
    // r = 0.1, t = 0.15 gives 0.05 / 0.1 = 0.5 from the release. The decay counts from the end of
    // the attack, so the peak is still reached.
    double e = a > 0 && t < a ? t / a : 1;
    if (decay > 0) e *= std::exp(-std::max(0.0, t - a) / decay);
    if (r > 0 && t > d - r) e *= (d - t) / r;
    double tail = 0.004;
    if (t > d - tail) e *= (d - t) / tail;
    return e;
}

// Times (t, d, a, decay, r) are in seconds and f, f2, lp, hp in hertz; vib is a fraction of the
// pitch. Zero in f2, lp, hp or vib turns that feature off. AddVoice does not look at t: its caller
// passes the start sample.
struct Voice {
    std::string inst = "sine";
    double t = 0, d = 0.2, f = 440, f2 = 0, a = 0.002, decay = 0, r = 0, gain = 1, lp = 0, hp = 0, vib = 0;
    double bright = 1;
    uint32_t seed = 7;
};

// Adds one voice into out starting at sample `start` (wrapping when wrap is set).
void AddVoice(Buffer& out, const Voice& v, size_t start, bool wrap) {
    size_t n = static_cast<size_t>(v.d * kRate);
    Noise noise(v.seed);
    double phase = 0, lpState = 0, hpState = 0, hpPrev = 0, pickState = 0;
    double f2 = v.f2 > 0 ? v.f2 : v.f;
    // Share of the distance to the input that the low-pass covers per sample. For lp = 1800 it is
    // 1 - exp(-0.256), about 0.23.
    double lpA = v.lp > 0 ? 1 - std::exp(-kTwoPi * v.lp / kRate) : 1;
    double hpA = v.hp > 0 ? std::exp(-kTwoPi * v.hp / kRate) : 0;
    // plucked string and bell partials: ratio, amplitude, decay share
    static const double pluckAmp[] = {1.0, 0.55, 0.38, 0.22, 0.16, 0.1, 0.07, 0.05};
    static const double bellRatio[] = {1.0, 2.0, 2.76, 4.07, 5.4};
    static const double bellAmp[] = {1.0, 0.45, 0.55, 0.3, 0.22};
    static const double bellDecay[] = {1.0, 0.7, 0.5, 0.32, 0.2};
    double phases[8] = {0};
    // per-partial amplitudes decay by a constant factor each sample (cheaper than exp per sample)
    double amps[8] = {0}, muls[8] = {0};
    // Partial k starts at its table value times bright^k and fades 1 + 0.9k times faster than the
    // fundamental. With bright 0.8 the eighth starts at 0.05 * 0.21, about 0.01, and dies 7.3
    // times faster. The fallback decay is repeated in the sample loop, so change both together.
    if (v.inst == "pluck") {
        double decay = v.decay > 0 ? v.decay : 0.6;
        for (int k = 0; k < 8; ++k) {
            amps[k] = pluckAmp[k] * std::pow(v.bright, k);
            muls[k] = std::exp(-1.0 / (kRate * decay / (1 + 0.9 * k)));
        }
    } else if (v.inst == "bell") {
        double decay = v.decay > 0 ? v.decay : 0.8;
        for (int k = 0; k < 5; ++k) {
            amps[k] = bellAmp[k];
            muls[k] = std::exp(-1.0 / (kRate * decay * bellDecay[k]));
        }
    }
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        // The sweep moves by equal ratios in equal times, as the ear hears pitch: from 440 to 880
        // Hz the halfway point is 622 Hz, not 660. It needs f above 0.
        double freq = f2 == v.f ? v.f : v.f * std::pow(f2 / v.f, t / v.d);
        // Vibrato at 5.2 Hz that grows to full depth over the first third of a second, so short
        // notes stay nearly steady.
        if (v.vib > 0) freq *= 1 + v.vib * std::sin(kTwoPi * 5.2 * t) * std::min(1.0, t * 3);
        double s = 0;
        if (v.inst == "sine") {
            s = std::sin(phase);
        } else if (v.inst == "triangle") {
            double p = std::fmod(phase / kTwoPi, 1.0);
            // Runs from 1 at p = 0 down to -1 at p = 0.5 and back. The wave starts at its peak, so
            // the attack is what keeps the onset from clicking.
            s = 4 * std::fabs(p - 0.5) - 1;
        } else if (v.inst == "square") {
            // a soft square: few odd harmonics, no harsh aliasing
            s = std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5 * 0.7;
            s *= 0.8;
        } else if (v.inst == "saw") {
            // Stopping at six harmonics keeps them below half the sample rate for pitches under
            // 22050 / 6 = 3675 Hz.
            for (int k = 1; k <= 6; ++k) s += std::sin(k * phase) / k;
            s *= 0.6;
        } else if (v.inst == "pluck") {
            // guzheng-like: bright partials dying faster than the fundamental, a slight
            // upward bend in the first 60 ms as if the string were pressed
            double bend = 1 + 0.012 * std::exp(-t / 0.03);
            double decay = v.decay > 0 ? v.decay : 0.6;
            if (t > 12 * decay) break;  // below -100 dB: nothing left to hear
            for (int k = 0; k < 8; ++k) {
                // The partials are stretched a little, as on a stiff string: the eighth sits at 8
                // * 1.0392 = 8.31 times the pitch instead of 8.
                double ratio = (k + 1) * (1 + 0.0008 * k * k);
                // Each partial accumulates its own phase, because the pitch changes from sample to
                // sample and computing the angle from t would make it jump.
                phases[k] += kTwoPi * freq * bend * ratio / kRate;
                s += amps[k] * std::sin(phases[k]);
                amps[k] *= muls[k];
            }
            s *= 0.45;
            if (t < 0.004) {  // the pick: a soft, dull tick rather than a broadband click
                pickState += 0.25 * (noise.Next() - pickState);
                s += 0.12 * pickState * (1 - t / 0.004);
            }
        } else if (v.inst == "bell") {
            double decay = v.decay > 0 ? v.decay : 0.8;
            if (t > 12 * decay) break;
            for (int k = 0; k < 5; ++k) {
                phases[k] += kTwoPi * freq * bellRatio[k] / kRate;
                s += amps[k] * std::sin(phases[k]);
                amps[k] *= muls[k];
            }
            s *= 0.4;
        } else if (v.inst == "noise") {
            s = noise.Next();
        } else {
            throw std::runtime_error("unknown instrument '" + v.inst + "'");
        }
        phase += kTwoPi * freq / kRate;
        // Removing whole turns keeps the number small and precise. It cannot be heard, because the
        // waves above use whole multiples of phase.
        if (phase > kTwoPi * 1000) phase = std::fmod(phase, kTwoPi);
        if (v.lp > 0) s = lpState += lpA * (s - lpState);
        if (v.hp > 0) {
            // Passes changes and lets a constant input fade to zero. hpPrev must take the
            // unfiltered s before s is replaced.
            double y = hpA * (hpState + s - hpPrev);
            hpPrev = s;
            s = hpState = y;
        }
        // These two already fade partial by partial, so a decay in the envelope as well would fade
        // them twice.
        bool selfDecaying = v.inst == "pluck" || v.inst == "bell";
        double env = Envelope(t, v.d, v.a, selfDecaying ? 0 : v.decay, v.r);
        size_t at = start + i;
        // With wrap, a tail that passes the end is added to the start of the loop. Without it, the
        // voice is cut at the end of the buffer.
        if (wrap) at %= out.size();
        else if (at >= out.size()) break;
        out[at] += static_cast<float>(s * env * v.gain);
    }
}

Voice ReadVoice(const Json& j) {
    Voice v;
    v.inst = j.value("inst", "sine");
    v.t = Num(j, "t", 0);
    v.d = Num(j, "d", 0.2);
    if (j.contains("f")) v.f = NoteHz(j["f"]);
    if (j.contains("f2")) v.f2 = NoteHz(j["f2"]);
    v.a = Num(j, "a", 0.002);
    v.decay = Num(j, "decay", 0);
    v.r = Num(j, "r", 0);
    v.gain = Num(j, "gain", 1);
    v.lp = Num(j, "lp", 0);
    v.hp = Num(j, "hp", 0);
    v.vib = Num(j, "vib", 0);
    v.bright = Num(j, "bright", 0.8);
    v.seed = static_cast<uint32_t>(Num(j, "seed", 7));
    // AddVoice divides by f in a sweep and by d for the position within it. f2 is not checked,
    // since zero or less just means no sweep.
    if (v.d <= 0 || v.f <= 0) throw std::runtime_error("a voice needs d > 0 and f > 0");
    return v;
}

// Schroeder reverb over `passes` copies of a loop (or once over a one-shot); returns the last pass.
Buffer Reverb(const Buffer& dry, double wet, int passes) {
    if (wet <= 0) return dry;
    // The delays differ, from 1277 samples (29 ms) to 1617 (37 ms), so the echoes do not pile up
    // at one interval.
    const int combLen[] = {1557, 1617, 1491, 1422, 1277, 1356};
    const int apLen[] = {225, 556, 441};
    std::vector<std::vector<float>> comb(6), ap(3);
    std::vector<size_t> ci(6, 0), ai(3, 0);
    std::vector<float> combLp(6, 0);
    for (int k = 0; k < 6; ++k) comb[k].assign(combLen[k], 0);
    for (int k = 0; k < 3; ++k) ap[k].assign(apLen[k], 0);
    Buffer out(dry.size());
    // The delay lines keep their contents between passes. On a second pass the start of the loop
    // therefore already carries the tail of its end, and that pass overwrites the first in out.
    for (int p = 0; p < passes; ++p) {
        for (size_t i = 0; i < dry.size(); ++i) {
            float x = dry[i] * 0.25f, acc = 0;
            for (int k = 0; k < 6; ++k) {
                // The slot holds the sample from one full delay ago and must be read before it is
                // overwritten. The feedback of 0.8 has to stay below 1 or the tail would grow
                // instead of fading.
                float y = comb[k][ci[k]];
                combLp[k] = y * 0.7f + combLp[k] * 0.3f;  // darker tail, like a wooden room
                comb[k][ci[k]] = x + combLp[k] * 0.8f;
                ci[k] = (ci[k] + 1) % comb[k].size();
                acc += y;
            }
            for (int k = 0; k < 3; ++k) {
                float b = ap[k][ai[k]];
                // All-pass stages run in series: they smear the echoes in time without colouring
                // the tone, each feeding the next through acc.
                float y = -acc * 0.5f + b;
                ap[k][ai[k]] = acc + b * 0.5f;
                ai[k] = (ai[k] + 1) % ap[k].size();
                acc = y;
            }
            // At wet 0.3 this is 0.88 of the dry signal plus 0.05 of the summed echoes. The output
            // is as long as the input, so a one-shot's length must leave room for its tail.
            out[i] = static_cast<float>(dry[i] * (1 - wet * 0.4) + acc * wet / 6);
        }
    }
    return out;
}

// Jianpu degree 1-7 in a major key, with ' (up) and , (down) octave marks.
int DegreeSemitones(const std::string& tok) {
    static const int major[] = {0, 2, 4, 5, 7, 9, 11};
    int deg = tok[0] - '1';
    if (deg < 0 || deg > 6) throw std::runtime_error("note '" + tok + "' is not a degree 1-7");
    int semis = major[deg];
    for (size_t i = 1; i < tok.size(); ++i) {
        if (tok[i] == '\'') semis += 12;
        else if (tok[i] == ',') semis -= 12;
        else if (tok[i] == '#') semis += 1;
        else throw std::runtime_error("note '" + tok + "': unknown mark");
    }
    return semis;
}

std::vector<std::string> Tokens(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    // The added space flushes the last token. Bar lines only separate, so they do not count as
    // steps.
    for (char c : s + " ") {
        if (c == ' ' || c == '|' || c == '\n') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    return out;
}

}  // namespace

double NoteHz(const Json& v) {
    if (v.is_number()) return v.get<double>();
    std::string s = v.get<std::string>();
    // Semitones above C, because octave numbers change at C, not at A. A4 gives (4 + 1) * 12 + 9 =
    // 69 and so 440 Hz; Bb3 gives 48 + 10 = 58, about 233 Hz.
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (s.empty() || s[0] < 'A' || s[0] > 'G') throw std::runtime_error("bad note '" + s + "'");
    int semis = base[s[0] - 'A'];
    size_t i = 1;
    if (i < s.size() && s[i] == '#') semis += 1, ++i;
    else if (i < s.size() && s[i] == 'b') semis -= 1, ++i;
    if (i >= s.size()) throw std::runtime_error("bad note '" + s + "': missing octave");
    int octave = std::stoi(s.substr(i));
    int midi = (octave + 1) * 12 + semis;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Buffer RenderEffect(const Json& recipe, const std::string& where) {
    try {
        double length = Num(recipe, "length", 0.5);
        Buffer out(static_cast<size_t>(length * kRate), 0);
        for (auto& vj : recipe.at("voices")) {
            Voice v = ReadVoice(vj);
            int count = 1;
            double interval = 0, growth = 1;
            if (vj.contains("repeat")) {
                count = static_cast<int>(Num(vj["repeat"], "count", 1));
                interval = Num(vj["repeat"], "interval", 0.1);
                growth = Num(vj["repeat"], "growth", 1);
            }
            double t = v.t;
            for (int k = 0; k < count; ++k) {
                Voice rv = v;
                // A different seed per repeat keeps noise hits from sounding like exact copies.
                rv.seed = v.seed + k * 31;
                AddVoice(out, rv, static_cast<size_t>(t * kRate), false);
                t += interval;
                // The gap is scaled after it is used: interval 0.1 with growth 0.5 starts hits at
                // 0, 0.1, 0.15 and 0.175 s.
                interval *= growth;
            }
        }
        return Reverb(out, Num(recipe, "reverb", 0), 1);
    } catch (const std::exception& e) {
        throw std::runtime_error(where + ": " + e.what());
    }
}

Buffer RenderMusic(const Json& recipe, const std::string& where) {
    try {
        double bpm = Num(recipe, "bpm", 80);
        int beats = static_cast<int>(Num(recipe, "beats_per_bar", 4));
        int spb = static_cast<int>(Num(recipe, "steps_per_beat", 2));
        int bars = static_cast<int>(Num(recipe, "bars", 8));
        double step = 60.0 / bpm / spb;
        int stepsPerBar = beats * spb, total = bars * stepsPerBar;
        // Rounded once for the whole loop, so no error builds up per step. The defaults give a
        // step of 60 / 80 / 2 = 0.375 s and 64 steps, which is 24 s or 1058400 samples.
        size_t len = static_cast<size_t>(std::llround(total * step * kRate));
        Buffer loop(len, 0);
        double key = NoteHz(recipe.at("key"));
        auto hz = [&](int semis) { return key * std::pow(2.0, semis / 12.0); };
        // Shared by the tracks and drawn once per sounded note or hit, so adding a note slightly
        // shifts the loudness of those after it.
        Noise human(11);
        int trackNo = 0;
        for (auto& tr : recipe.at("tracks")) {
            ++trackNo;
            std::string kind = tr.value("kind", "melody");
            double gain = Num(tr, "gain", 0.5);
            try {
                if (kind == "melody") {
                    auto toks = Tokens(tr.at("notes").get<std::string>());
                    // A shorter line repeats, but only a whole number of times: 16 steps fit a
                    // total of 64, while 24 would break off mid-phrase and are refused.
                    if (toks.empty() || total % toks.size() != 0)
                        throw std::runtime_error(std::to_string(toks.size()) + " steps do not fill " + std::to_string(total));
                    int shift = static_cast<int>(Num(tr, "octave", 0)) * 12;
                    for (int s = 0; s < total; ++s) {
                        const std::string& tok = toks[s % toks.size()];
                        if (tok == "-" || tok == "0") continue;
                        // Counts the dashes that follow, so "5 - - 6" holds 5 for three steps. The
                        // index wraps, which lets a note at the end run on into dashes at the
                        // start.
                        int held = 1;
                        while (held < total && toks[(s + held) % toks.size()] == "-") ++held;
                        Voice v;
                        v.inst = tr.value("inst", "pluck");
                        v.f = hz(DegreeSemitones(tok) + shift);
                        v.d = std::max(held * step + Num(tr, "ring", 0.8), 0.1);
                        // Longer notes fade more slowly: one step uses the decay as given, four or
                        // more use 1.9 times it.
                        v.decay = Num(tr, "decay", 0.5) * (0.7 + 0.3 * std::min(held, 4));
                        v.bright = Num(tr, "bright", 0.8);
                        v.a = Num(tr, "a", 0.002);
                        v.r = Num(tr, "r", 0);
                        v.vib = Num(tr, "vib", 0);
                        v.gain = gain * (0.88 + 0.12 * human.Next());
                        v.seed = static_cast<uint32_t>(s * 7 + trackNo);
                        AddVoice(loop, v, static_cast<size_t>(s * step * kRate), true);
                    }
                } else if (kind == "pad") {
                    auto chords = Tokens(tr.at("chords").get<std::string>());
                    if (chords.empty()) throw std::runtime_error("no chords");
                    int shift = static_cast<int>(Num(tr, "octave", -1)) * 12;
                    for (int b = 0; b < bars; ++b) {
                        const std::string& root = chords[b % chords.size()];
                        if (root == "0") continue;
                        int r = DegreeSemitones(root) + shift;
                        // open fifths with the octave: the airy sound of a sheng or a soft string pad
                        for (int iv : {0, 7, 12}) {
                            // Two copies 0.4% above and below the pitch beat slowly against each
                            // other; at 200 Hz they are 1.6 Hz apart.
                            for (double detune : {-0.004, 0.004}) {
                                Voice v;
                                v.inst = tr.value("inst", "triangle");
                                v.f = hz(r + iv) * (1 + detune);
                                // The extra 0.8 s overlaps the next bar. With the default release
                                // of 1 s the fade starts 0.2 s before the bar ends, so the chords
                                // cross over.
                                v.d = stepsPerBar * step + 0.8;
                                v.a = Num(tr, "a", 0.6);
                                v.r = Num(tr, "r", 1.0);
                                v.lp = Num(tr, "lp", 1800);
                                v.gain = gain * (iv == 0 ? 0.5 : 0.32);
                                AddVoice(loop, v, static_cast<size_t>(b * stepsPerBar * step * kRate), true);
                            }
                        }
                    }
                } else if (kind == "drum") {
                    auto pat = Tokens(tr.at("pattern").get<std::string>());
                    if (pat.empty() || total % pat.size() != 0) throw std::runtime_error("pattern does not fill the loop");
                    Voice v = ReadVoice(tr.at("voice"));
                    for (int s = 0; s < total; ++s) {
                        const std::string& p = pat[s % pat.size()];
                        if (p == ".") continue;
                        Voice hit = v;
                        // An o is a soft hit and other marks except the dot are full ones; both
                        // vary in loudness by up to 20%.
                        hit.gain = v.gain * gain * (p == "o" ? 0.55 : 1.0) * (0.9 + 0.1 * human.Next());
                        hit.seed = static_cast<uint32_t>(s * 13 + 5);
                        AddVoice(loop, hit, static_cast<size_t>(s * step * kRate), true);
                    }
                } else {
                    throw std::runtime_error("unknown track kind '" + kind + "'");
                }
            } catch (const std::exception& e) {
                throw std::runtime_error("track " + std::to_string(trackNo) + ": " + e.what());
            }
        }
        return Reverb(loop, Num(recipe, "reverb", 0.3), 2);
    } catch (const std::exception& e) {
        throw std::runtime_error(where + ": " + e.what());
    }
}

void Finish(Buffer& b, double peak, double fadeInMs, double fadeOutMs) {
    float maxAbs = 0;
    double mean = 0;
    for (float x : b) mean += x;
    mean = b.empty() ? 0 : mean / b.size();
    for (float& x : b) x -= static_cast<float>(mean);  // no DC offset
    // Measured after the mean is gone, since removing it moves the peaks. A silent buffer has a
    // maximum of 0 and is left unscaled to avoid dividing by it.
    for (float x : b) maxAbs = std::max(maxAbs, std::fabs(x));
    if (maxAbs > 0)
        for (float& x : b) x *= static_cast<float>(peak / maxAbs);
    size_t in = static_cast<size_t>(fadeInMs / 1000 * kRate), out = static_cast<size_t>(fadeOutMs / 1000 * kRate);
    // The first and last samples become exactly 0. With a fade of 0 the loop does not run, so
    // nothing is divided by 0.
    for (size_t i = 0; i < in && i < b.size(); ++i) b[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out && i < b.size(); ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / out;
}

void WriteWav(const std::string& path, const Buffer& b) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary);
        if (!f) throw std::runtime_error(path + ": cannot write");
        // Writes the bytes in the machine's own order, so the host must be little-endian as WAV
        // is.
        auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
        uint32_t data = static_cast<uint32_t>(b.size() * 2);
        f.write("RIFF", 4);
        // The size after this field: 4 for WAVE, 24 for the format chunk and 8 for the data header
        // make 36, plus the samples.
        u32(36 + data);
        f.write("WAVEfmt ", 8);
        u32(16);
        u16(1);  // PCM
        u16(1);  // mono
        u32(kRate);
        u32(kRate * 2);
        u16(2);
        u16(16);
        f.write("data", 4);
        u32(data);
        for (float x : b) {
            // Scaling by 32767 keeps both ends within 16 bits: 1.0 gives 32767 and -1.0 gives
            // -32767.
            long v = std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
            u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
        }
        if (!f) throw std::runtime_error(path + ": write failed");
    }
    // The block above has closed the stream by now, so its buffered samples are flushed before the
    // file takes its final name.
    std::filesystem::rename(tmp, path);
}

}  // namespace sfx
