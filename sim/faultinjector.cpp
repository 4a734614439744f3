/*
 * Drops or alters each byte by chance, drawing from one seeded generator, so the damage depends on
 * all draws before it.
 */
#include "faultinjector.h"

FaultInjector::FaultInjector(double dropProbability, double corruptProbability, std::uint32_t seed)
    : m_drop(dropProbability)
    , m_corrupt(corruptProbability)
    , m_random(seed)
{}

FaultInjector FaultInjector::incoming(double dropProbability, double corruptProbability,
                                      std::uint32_t seed)
{
    FaultInjector faults(dropProbability, corruptProbability, seed);
    // The extra word gives a stream different from that of the plain seed.
    std::seed_seq other{seed, std::uint32_t{0x1A}};
    faults.m_random.seed(other);
    return faults;
}

QByteArray FaultInjector::apply(QByteArrayView bytes)
{
    if (!active())
        return bytes.toByteArray();
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    // Starts at 1 because XOR with 0 would leave the byte unchanged.
    std::uniform_int_distribution<int> flip(1, 255);
    QByteArray out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        if (chance(m_random) < m_drop)
            continue;
        if (chance(m_random) < m_corrupt)
            c = static_cast<char>(c ^ flip(m_random));
        out.append(c);
    }
    return out;
}
