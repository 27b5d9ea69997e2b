// A plain discrete Fourier transform over a window of samples: enough to find the partials of a
// short sound without a transform library.
#pragma once

#include <vector>

namespace assets::testing {

struct Peak {
    double frequency;
    double magnitude;
};

// Magnitudes at frequencies first, first + step, ... up to last (Hz), of the Hann-windowed samples.
std::vector<double> spectrum(const std::vector<double>& samples, double rate, double first, double last,
                             double step);

// Local maxima of a spectrum made by spectrum(), strongest first.
std::vector<Peak> peaks(const std::vector<double>& magnitudes, double first, double step);

// Energy (sum of squared magnitudes of the unwindowed DFT) in [low, high) Hz, over bins k / n * rate.
double bandEnergy(const std::vector<double>& samples, double rate, double low, double high);

} // namespace assets::testing
