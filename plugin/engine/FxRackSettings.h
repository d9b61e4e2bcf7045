#pragma once

#include "FxSlotSettings.h"

namespace fenro
{
/** Effect indices of the rack, as used by the order and the slots. */
enum FxEffect
{
    fxEq = 0,
    fxCompressor,
    fxDistortion,
    fxSaturation,
    fxChorus,
    fxDelay,
    fxReverb,
    fxNumEffects
};

/** One block's rack settings: a slot per effect and the processing order (effect per position). */
struct FxRackSettings
{
    FxSlotSettings slots[fxNumEffects];
    int order[fxNumEffects] { 0, 1, 2, 3, 4, 5, 6 };
};
} // namespace fenro
