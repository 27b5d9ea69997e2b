// Direct sums of the windowed samples against a turning phasor, one frequency at a time.
#include "assets/tests/Spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace assets::testing {

namespace {

// Needs a window at least as long as x. The sum is not divided by the length, so magnitudes grow
// with the sample count and only ratios between equally long inputs mean anything.
double magnitudeAt(const std::vector<double>& x, const std::vector<double>& window, double omega) {
    // The phasor turns by omega each sample; renormalise now and then to keep it on the unit circle.
    const std::complex<double> turn = std::polar(1.0, -omega);
    std::complex<double> phasor = 1.0, sum = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        sum += x[i] * window[i] * phasor;
        phasor *= turn;
        if (i % 256 == 255)
            phasor /= std::abs(phasor);
    }
    return std::abs(sum);
}

} // namespace

std::vector<double> spectrum(const std::vector<double>& samples, double rate, double first, double last,
                             double step) {
    const size_t n = samples.size();
    // The Hann window falls to 0 at both ends, so the cut edges of the excerpt do not smear a
    // partial over its neighbours.
    std::vector<double> window(n);
    for (size_t i = 0; i < n; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n - 1));
    std::vector<double> out;
    // The small allowance keeps the last frequency when repeated adding of step overshoots it by
    // rounding.
    for (double f = first; f <= last + 1e-9; f += step)
        out.push_back(magnitudeAt(samples, window, 2 * std::numbers::pi * f / rate));
    return out;
}

std::vector<Peak> peaks(const std::vector<double>& m, double first, double step) {
    std::vector<Peak> out;
    // The first and last values cannot be peaks. Strict on the left only, the test takes a plateau
    // once, at its left edge: 1, 3, 3, 2 gives index 1.
    for (size_t i = 1; i + 1 < m.size(); ++i)
        if (m[i] > m[i - 1] && m[i] >= m[i + 1])
            out.push_back({first + step * double(i), m[i]});
    std::sort(out.begin(), out.end(), [](const Peak& a, const Peak& b) { return a.magnitude > b.magnitude; });
    return out;
}

double bandEnergy(const std::vector<double>& samples, double rate, double low, double high) {
    const size_t n = samples.size();
    const std::vector<double> flat(n, 1.0);
    double energy = 0;
    // Starting at 1 leaves out any constant offset; bins above n / 2 only mirror the lower ones
    // for real samples.
    for (size_t k = 1; k <= n / 2; ++k) {
        const double f = double(k) * rate / double(n);
        if (f < low || f >= high)
            continue;
        const double m = magnitudeAt(samples, flat, 2 * std::numbers::pi * double(k) / double(n));
        energy += m * m;
    }
    return energy;
}

} // namespace assets::testing
