#pragma once

namespace fenro
{
/**
    The block of per-block values that the processor fills at the start of every block
    and every voice reads through a pointer while it renders. Audio thread only.
*/
struct VoiceParameters
{
};
} // namespace fenro
