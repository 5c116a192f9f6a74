#include "mesh/Propagation.h"

#include <algorithm>
#include <cmath>

namespace mesh {

namespace {

constexpr double speedOfLight = 299792458.0;
constexpr double pi = 3.14159265358979323846;
constexpr int64_t narrowestKhz = 125;

// Sensitivity at 125 kHz for SF7..SF12, in hundredths of a dBm.
constexpr CentiDbm sensitivityAt125[] = {-12400, -12700, -13000, -13300, -13500, -13700};

}  // namespace

double pathLossDb(const RadioSettings& radio, double metres) {
    const double d = metres < referenceMetres ? referenceMetres : metres;
    const double wavelength = speedOfLight / (radio.frequencyMhz * 1e6);
    const double freeSpaceAtReference = 20.0 * std::log10(4.0 * pi * referenceMetres / wavelength);
    return freeSpaceAtReference + 10.0 * pathLossExponent * std::log10(d / referenceMetres);
}

CentiDbm receivedPower(const RadioSettings& radio, double metres) {
    return std::llround((radio.powerDbm - pathLossDb(radio, metres)) * 100.0);
}

double rangeMetres(const RadioSettings& sender, CentiDbm floor) {
    const double budgetDb = sender.powerDbm - static_cast<double>(floor) / 100.0 - pathLossDb(sender, referenceMetres);
    return referenceMetres * std::pow(10.0, std::max(budgetDb, 0.0) / (10.0 * pathLossExponent));
}

CentiDbm sensitivity(const RadioSettings& radio) {
    // Noise grows with the bandwidth: 10 log10(BW / 125 kHz) dB less sensitive.
    const double widening = 10.0 * std::log10(static_cast<double>(radio.bandwidthKhz) / narrowestKhz);
    return sensitivityAt125[radio.spreadingFactor - radio_limits::minSpreadingFactor] + std::llround(widening * 100.0);
}

}  // namespace mesh
