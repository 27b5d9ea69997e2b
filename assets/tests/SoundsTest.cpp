// The two sound effects as the program carries them: exact WAV layout, sample values, silences,
// how they fade, and what their spectra hold.
#include "assets/Assets.h"
#include "assets/tests/Spectrum.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using assets::testing::bandEnergy;
using assets::testing::peaks;
using assets::testing::spectrum;

struct SoundCase {
    const char* name;
    const char* path;
    int rate;
    int samples;
    int lowest, highest;             // every sample lies in [lowest, highest]
    bool reachesBothEnds;            // starts at full scale: a few samples are 0 and a few 255
    int leadingSilence;              // exact count of 128s before the sound, or -1 when not fixed
    int trailingSilence;             // exact count of 128s at the end, or -1 for "at least one"
    double endLevelMin, endLevelMax; // peak of the last 256 sounding samples, as a share of 128
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
// instead of the struct's raw bytes.
void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.name;
}

// The order matters: the spectral tests below take LevelComplete as element 0 and Crash as element
// 1.
const SoundCase soundCases[] = {
    {"LevelComplete", assets::levelCompleteSoundPath, 14925, 16764, 0, 255, true, 15, 33, 0.01, 0.07},
    {"Crash", assets::crashSoundPath, 22050, 6832, 106, 154, false, -1, -1, 0.0, 0.02},
};

QByteArray readResource(const char* path) {
    QFile f(QString::fromLatin1(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

class SoundTest : public ::testing::TestWithParam<SoundCase> {
  protected:
    // A failed assertion here keeps the test body from running, so the tests can index samples_ up
    // to GetParam().samples. A resource that did not open has size 0 and stops here too.
    void SetUp() override {
        bytes_ = readResource(GetParam().path);
        ASSERT_EQ(bytes_.size(), 44 + GetParam().samples) << GetParam().path;
        // The samples follow the 44 header bytes, one unsigned byte each. Without the quint8 step
        // a platform with signed char would turn 255 into -1.
        for (qsizetype i = 44; i < bytes_.size(); ++i)
            samples_.push_back(quint8(bytes_[i]));
    }

    // 128 is the resting level of unsigned 8-bit sound. If nothing but 128 is found, this and
    // trailingSilence() each return the full sample count.
    int leadingSilence() const {
        return int(std::find_if(samples_.begin(), samples_.end(), [](int s) { return s != 128; }) -
                   samples_.begin());
    }
    int trailingSilence() const {
        return int(std::find_if(samples_.rbegin(), samples_.rend(), [](int s) { return s != 128; }) -
                   samples_.rbegin());
    }

    QByteArray bytes_;
    std::vector<int> samples_;
};

// Writes the low byte first whatever the host's byte order; the array must already have its full
// size, since qToLittleEndian only fills it.
QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray le16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

TEST_P(SoundTest, HeaderIsPcmMonoEightBitWithNoOtherChunks) {
    const SoundCase& c = GetParam();
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36 plus the samples: 6868 for
    // Crash. One channel of one byte makes the byte rate equal to the sample rate and the block
    // size 1.
    const QByteArray expected = "RIFF" + le32(quint32(36 + c.samples)) + "WAVE" + "fmt " + le32(16) +
                                le16(1) + le16(1) + le32(quint32(c.rate)) + le32(quint32(c.rate)) + le16(1) +
                                le16(8) + "data" + le32(quint32(c.samples));
    ASSERT_EQ(expected.size(), 44);
    EXPECT_EQ(bytes_.left(44).toHex().toStdString(), expected.toHex().toStdString());
}

TEST_P(SoundTest, SamplesStayInTheirRange) {
    const SoundCase& c = GetParam();
    const auto [lo, hi] = std::minmax_element(samples_.begin(), samples_.end());
    EXPECT_GE(*lo, c.lowest);
    EXPECT_LE(*hi, c.highest);
    if (c.reachesBothEnds) {
        const auto zeros = std::count(samples_.begin(), samples_.end(), 0);
        const auto tops = std::count(samples_.begin(), samples_.end(), 255);
        EXPECT_GE(zeros, 1);
        EXPECT_GE(tops, 1);
        EXPECT_LE(zeros + tops, 20) << "clipped for more than a few samples";
        // Full scale right at the strike (its first 10 ms), not somewhere later.
        const auto first = samples_.begin() + leadingSilence();
        // A hundredth of the rate is 10 ms, 149 samples at 14925 Hz; the minimum keeps the range
        // inside the vector when less sound than that is left.
        const auto strike = first + std::min<ptrdiff_t>(c.rate / 100, samples_.end() - first);
        EXPECT_NE(std::find(first, strike, 0), strike);
        EXPECT_NE(std::find(first, strike, 255), strike);
    } else {
        // The sound must swing to both sides of the resting level, so a constant or one-sided
        // signal fails even inside its range.
        EXPECT_LT(*lo, 128);
        EXPECT_GT(*hi, 128);
    }
}

TEST_P(SoundTest, SilenceBeforeAndAfter) {
    const SoundCase& c = GetParam();
    if (c.leadingSilence >= 0)
        EXPECT_EQ(leadingSilence(), c.leadingSilence);
    if (c.trailingSilence >= 0)
        EXPECT_EQ(trailingSilence(), c.trailingSilence);
    else
        EXPECT_GE(trailingSilence(), 1) << "does not end in silence";
    // At least half of the file has to lie between the silences. An entirely silent file counts
    // twice over, once from each end, and fails here.
    EXPECT_LT(leadingSilence() + trailingSilence(), c.samples / 2);
}

TEST_P(SoundTest, FadesSteadilyFromItsLoudestPart) {
    const SoundCase& c = GetParam();
    const int begin = leadingSilence(), end = c.samples - trailingSilence();
    // Integer division drops up to 11 samples at the end. LevelComplete sounds from 15 to 16731,
    // which gives 12 windows of exactly 1393 samples.
    const int windows = 12, length = (end - begin) / windows;
    std::vector<double> rms;
    for (int w = 0; w < windows; ++w) {
        double sum = 0;
        for (int i = begin + w * length; i < begin + (w + 1) * length; ++i)
            sum += double(samples_[size_t(i)] - 128) * (samples_[size_t(i)] - 128);
        rms.push_back(std::sqrt(sum / length));
    }
    const size_t loudest = size_t(std::max_element(rms.begin(), rms.end()) - rms.begin());
    EXPECT_LE(loudest, 1u) << "the loudest part is not at the start";
    // Each window may exceed the one before by 2 % plus 0.3. The fixed part matters near silence,
    // where rounding to whole levels outweighs any percentage: after 0.5, up to 0.81 passes.
    for (size_t w = loudest + 1; w < rms.size(); ++w)
        EXPECT_LE(rms[w], rms[w - 1] * 1.02 + 0.3) << "swells again in window " << w;
    int endPeak = 0;
    // The peak is a whole number, so for LevelComplete the limits 1.28 and 8.96 admit 2 to 8, and
    // for Crash 2.56 admits at most 2. The maximum keeps a short sound's window from reaching back
    // into the leading silence.
    for (int i = std::max(begin, end - 256); i < end; ++i)
        endPeak = std::max(endPeak, std::abs(samples_[size_t(i)] - 128));
    EXPECT_GE(endPeak, c.endLevelMin * 128);
    EXPECT_LE(endPeak, c.endLevelMax * 128);
}

INSTANTIATE_TEST_SUITE_P(Effects, SoundTest, ::testing::ValuesIn(soundCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Shifts the samples so that silence is 0, since the resting level would otherwise swamp the low
// frequencies. The result is shorter than count when the file ends first, and empty when it cannot
// be read.
std::vector<double> centred(const SoundCase& c, int from, int count) {
    const QByteArray b = readResource(c.path);
    std::vector<double> x;
    for (int i = from; i < from + count && 44 + i < b.size(); ++i)
        x.push_back(double(quint8(b[44 + i])) - 128.0);
    return x;
}

TEST(LevelCompleteSound, StrongestPartialsNear850And1200HzWithAnOvertoneNear2300Hz) {
    const SoundCase& c = soundCases[0];
    const double first = 100, last = 6000, step = 5;
    // Analysis starts after the 15 silent samples and covers about 0.27 s. peaks() must get the
    // same first and step as spectrum(), or its frequencies come out wrong.
    const auto found = peaks(spectrum(centred(c, 15, 4096), c.rate, first, last, step), first, step);
    ASSERT_GE(found.size(), 3u);
    auto within = [](double f, double lo, double hi) { return f >= lo && f <= hi; };
    // peaks() sorts by strength, and either partial may be the stronger, so the two are put in
    // order of frequency.
    const double a = std::min(found[0].frequency, found[1].frequency);
    const double b = std::max(found[0].frequency, found[1].frequency);
    EXPECT_TRUE(within(a, 800, 900)) << "a strongest partial at " << a << " Hz";
    EXPECT_TRUE(within(b, 1150, 1250)) << "a strongest partial at " << b << " Hz";
    // Since the strongest come first, the first match above 1500 Hz is also the strongest one
    // there.
    const auto overtone =
        std::find_if(found.begin(), found.end(), [](const auto& p) { return p.frequency > 1500; });
    ASSERT_NE(overtone, found.end());
    EXPECT_TRUE(within(overtone->frequency, 2200, 2400)) << "strongest overtone at " << overtone->frequency;
    EXPECT_GE(overtone->magnitude, 0.05 * found[0].magnitude);
}

TEST(CrashSound, EnergySpreadOverAbout100To1300Hz) {
    const SoundCase& c = soundCases[1];
    const auto x = centred(c, 0, c.samples);
    // bandEnergy() leaves out its upper limit; the extra 1 Hz lets the bin at exactly half the
    // rate, 11025 Hz, count.
    const double nyquist = c.rate / 2.0 + 1;
    const double total = bandEnergy(x, c.rate, 0, nyquist);
    // Guards the divisions below, and also catches a file that could not be read, whose energy is
    // 0.
    ASSERT_GT(total, 0);
    EXPECT_LE(bandEnergy(x, c.rate, 0, 100) / total, 0.05) << "rumble below 100 Hz";
    EXPECT_LE(bandEnergy(x, c.rate, 1300, nyquist) / total, 0.10) << "not muffled: hiss above 1.3 kHz";
    // Spread over the band, not one tone.
    EXPECT_GE(bandEnergy(x, c.rate, 100, 500) / total, 0.20);
    EXPECT_GE(bandEnergy(x, c.rate, 500, 1300) / total, 0.20);
    const auto found = peaks(spectrum(x, c.rate, 50, 2000, 5), 50, 5);
    ASSERT_FALSE(found.empty());
    // Squared magnitudes compare energies, the strongest peak's against the sum over all peaks
    // found.
    const double share = found[0].magnitude * found[0].magnitude;
    double all = 0;
    for (const auto& p : found)
        all += p.magnitude * p.magnitude;
    EXPECT_LT(share / all, 0.25) << "one tone dominates at " << found[0].frequency << " Hz";
}

// The analysis above must be able to see what it looks for: a pure tone shows as the strongest peak.
struct ToneCase {
    double rate, frequency;
};

class SpectrumTest : public ::testing::TestWithParam<ToneCase> {};

TEST_P(SpectrumTest, FindsAPureToneAtItsFrequency) {
    const auto [rate, frequency] = GetParam();
    std::vector<double> x(4096);
    // The weaker second tone sits at 3.3 times the first, no whole multiple, so the expected order
    // of the peaks is known. For 850 Hz it lies at 2805 Hz.
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = 60 * std::sin(2 * std::numbers::pi * frequency * double(i) / rate) +
               20 * std::sin(2 * std::numbers::pi * 3.3 * frequency * double(i) / rate);
    const auto found = peaks(spectrum(x, rate, 100, 6000, 5), 100, 5);
    ASSERT_GE(found.size(), 2u);
    EXPECT_NEAR(found[0].frequency, frequency, 5);
    EXPECT_NEAR(found[1].frequency, 3.3 * frequency, 5);
    const double inBand = bandEnergy(x, rate, frequency - 50, frequency + 50);
    // Energy goes with the squared amplitude, so the main tone holds 3600 of 4000, or 0.9; 0.85
    // leaves room for what leaks out of the band.
    EXPECT_GT(inBand / bandEnergy(x, rate, 0, rate / 2 + 1), 0.85);
}

INSTANTIATE_TEST_SUITE_P(Tones, SpectrumTest,
                         ::testing::Values(ToneCase{14925, 850}, ToneCase{14925, 1210},
                                           ToneCase{22050, 430}));

} // namespace
