#pragma once

#include <cstdint>

#include "mesh/RadioSettings.h"

// How strong a packet arrives: a log-distance path-loss model and the receiver's sensitivity.
// Powers are whole hundredths of a dBm, so comparisons come out the same on every standard library.
namespace mesh {

using CentiDbm = int64_t;

constexpr double pathLossExponent = 3.5;   // suburban, with obstacles
constexpr double referenceMetres = 1.0;    // free-space loss up to here, the exponent beyond

// Path loss in dB over a distance (metres, at least the reference distance) at the mesh frequency.
double pathLossDb(const RadioSettings& radio, double metres);

// Transmit power minus path loss.
CentiDbm receivedPower(const RadioSettings& radio, double metres);

// Weakest packet the receiver decodes at the mesh's spreading factor and bandwidth.
CentiDbm sensitivity(const RadioSettings& radio);

// How far a sender reaches: the distance at which its packet falls to a receiver's floor (metres,
// at least the reference distance).
double rangeMetres(const RadioSettings& sender, CentiDbm floor);

}  // namespace mesh
