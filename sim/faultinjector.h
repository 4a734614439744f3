#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <random>

// Damages bytes the way a poor line does: some vanish, some arrive changed.
// The same seed damages the same bytes, so a failing run repeats.
class FaultInjector
{
public:
    FaultInjector(double dropProbability, double corruptProbability, std::uint32_t seed);
    // For the tool-to-terminal direction: its own random stream from the same
    // seed, so turning it on leaves the damage of what the terminal sends as it was.
    static FaultInjector incoming(double dropProbability, double corruptProbability,
                                  std::uint32_t seed);

    bool active() const { return m_drop > 0 || m_corrupt > 0; }
    QByteArray apply(QByteArrayView bytes);

private:
    double m_drop;
    double m_corrupt;
    std::mt19937 m_random;
};
