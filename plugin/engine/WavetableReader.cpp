/*
 * Picks the mip level by trying levels from 0 upward and returning the first whose harmonic count
 * times the frequency stays below Nyquist.
 */
#include "WavetableReader.h"

namespace fenro
{
int chooseMipLevel (float frequency, double sampleRate) noexcept
{
    if (! (frequency > 0.0f) || ! (sampleRate > 0.0))
        return 0;

    const double nyquist = 0.5 * sampleRate;
    for (int level = 0; level < numMipLevels; ++level)
        if (static_cast<double> (harmonicsForLevel (level)) * static_cast<double> (frequency) < nyquist)
            return level;
    return numMipLevels - 1;
}
} // namespace fenro
