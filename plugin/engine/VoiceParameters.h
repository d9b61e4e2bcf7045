#pragma once

#include <array>

namespace fenro
{
class CompiledModRoutes;
class LFO;
class ValueModulationSource;

/**
    The block of per-block values that the processor fills at the start of every block
    and every voice reads through a pointer while it renders. Audio thread only.
*/
struct VoiceParameters
{
    /** LFO 1 .. LFO 10 of the processor (set once by its constructor). */
    std::array<LFO*, 10> lfos {};

    /** Macro sources MAC1 .. MAC8 of the processor (set once by its constructor). */
    std::array<ValueModulationSource*, 8> macros {};

    /** The published route table; a voice copies it with copyIfChanged once per render call. */
    const CompiledModRoutes* routeTable = nullptr;
};
} // namespace fenro
