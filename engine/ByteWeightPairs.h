// The two samples of one interpolated byte and their weights as pmaddubsw takes them: each
// weight fits a byte, so a weight of 256 is its sample taken twice, 255 + 1.
#ifndef NEMBRILL_ENGINE_BYTEWEIGHTPAIRS_H
#define NEMBRILL_ENGINE_BYTEWEIGHTPAIRS_H

namespace {

struct LaneSamples {
    int first, next, firstWeight, nextWeight;
};

inline LaneSamples ByteWeightPair(int first, int next, int firstWeight, int nextWeight)
{
    if (firstWeight == 256)
        return LaneSamples{first, first, 255, 1};
    if (nextWeight == 256)
        return LaneSamples{next, next, 255, 1};
    return LaneSamples{first, next, firstWeight, nextWeight};
}

} // namespace

#endif
