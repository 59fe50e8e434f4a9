#pragma once
// The amplitude scales of the signal and spectrum plots, picked by mode number 0 to 4.

// Mode 0: x.
double PlotScaleLinear(const double& x);
// Mode 1: |x|.
double PlotScaleMagnitude(const double& x);
// Mode 2: x squared.
double PlotScaleSquare(const double& x);
// Mode 3: -90 dB to 0 dB onto 0 to 1 (not clamped above 1).
double PlotScaleDecibel90(const double& x);
// Mode 4: -120 dB to 0 dB onto 0 to 1 (not clamped above 1).
double PlotScaleDecibel120(const double& x);

using YPlotScaleFunction = double (*)(const double&);
inline constexpr int PlotScaleCount = 5;
// The scales in mode order.
extern const YPlotScaleFunction PlotScales[PlotScaleCount];
