#pragma once
// The attack-decay-sustain-release shape of the modulation system: settings as numbers, from
// which Update builds an ordinary envelope and its computer, so that every envelope reader can
// read an ADSR. In custom mode the attack and release parts come from two drawn envelopes.
#include <cstdint>

#include "dsp/YEnvelope.h"
#include "dsp/YEnvelopeComputer.h"

class YSynchronizer;

class YADSR
{
public:
    // Indexes of the settings.
    enum Setting : int32_t
    {
        Delay,
        Attack,
        Hold,
        Decay,
        Release,
        Sustain,
        Smoothing,
        AttackShape,
        DecayShape,
        ReleaseShape,
        TimeScale,
        SettingCount
    };

    // Every time multiplies by the time scale, which starts at 1; the creator sets the rest.
    double Settings[SettingCount] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

    double DelayEnd = 0.0;
    double AttackEnd = 0.0;
    double HoldEnd = 0.0;
    double DecayEnd = 0.0;
    double SustainEnd = 0.0;
    double ReleaseEnd = 0.0;

    YEnvelope Shape;
    YEnvelopeComputer Computer;
    bool Custom = false;
    YEnvelope CustomAttackShape;
    YEnvelope CustomReleaseShape;
    // The owner's lock, or none.
    YSynchronizer* Lock = nullptr;

    // Rebuilds the phase ends, the shape and the computer under the lock.
    void Update();

private:
    void BuildStandard(double s);
    void BuildCustom(double s);
};
