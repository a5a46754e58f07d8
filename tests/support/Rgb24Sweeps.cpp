#include "support/Rgb24Sweeps.h"

#include <algorithm>

namespace {

int StepPixels(const KernelCase& k)
{
    return std::max(k.group, 1);
}

std::string FirstFailure(const KernelCaseTable& table, Sweep (*sweepOf)(const KernelCase&))
{
    for (const KernelCase& k : table.Cases()) {
        const std::string difference = CheckSweep(table, k, sweepOf(k));
        if (!difference.empty())
            return difference;
    }
    return std::string();
}

} // namespace

std::string CheckWidthsPastTwoGroups(const KernelCaseTable& table)
{
    return FirstFailure(table, [](const KernelCase& k) {
        return Sweep{WidthRange(1, std::max(2 * StepPixels(k) + 1, 9)), {1, 2, 3, -3, -4}, kPlacements};
    });
}

std::string CheckFieldHeights(const KernelCaseTable& table)
{
    return FirstFailure(table, [](const KernelCase& k) {
        const Placement padded = {"source padded 3", 0, {PITCH_PADDED, 3}, 0, {PITCH_PACKED, 0}};
        return Sweep{{1, StepPixels(k) + 1, 2 * StepPixels(k) + 1},
                     {240, -240, 288, -288, 239, 241, 120, -144, 60, -72},
                     {padded}};
    });
}

std::string CheckNearestNeighbour(const AnyRatioCase& kernelCase)
{
    const Geometry geometries[] = {{4, 3, 8, 7}, {8, 8, 3, 3}, {1, 1, 5, 2}, {13, 7, 6, 9}};
    const Placement padded = {"padded 5", 0, {PITCH_PADDED, 5}, 0, {PITCH_PADDED, 5}};
    for (const Geometry& g : geometries)
        for (bool flip : {false, true})
            for (const Placement& placement : {kPacked, padded}) {
                const std::string difference = CheckAnyRatio(kernelCase, g, flip, placement);
                if (!difference.empty())
                    return difference;
            }
    return std::string();
}
