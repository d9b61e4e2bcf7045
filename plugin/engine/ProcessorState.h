#pragma once

#include "LfoPoint.h"
#include "ModRouteList.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace fenro
{
/**
    Reading and writing the processor's state blob: JUCE's binary XML wrapper (magic "VC2!", a
    32-bit little-endian text length, the single-line XML text, a zero byte) around the tree
    "FENRO_SYNTH_STATE" with one "PARAM" child per parameter.

    A blob comes from a host project or a preset file and is never trusted: it is checked before
    JUCE parses it, and a refused blob changes nothing. Message thread only.
*/
class ProcessorState
{
public:
    /** Longest XML text accepted from a blob. Our own states are a few tens of kilobytes. */
    static constexpr size_t maxTextBytes = 2u * 1024u * 1024u;

    /** Decodes and parses a blob. Returns nullptr, having parsed nothing risky, when the blob is
        8 bytes or shorter, has the wrong magic, a length field of 0, with its top bit set or
        promising more text than the blob holds, malformed UTF-8, text that fails
        InputGuard::isSafeXml, is not one whole element (XmlCompleteness) or does not parse, a
        root element whose tag is not exactly `rootType`, or an element anywhere in the tree that
        carries one attribute name twice (a "base64:" prefix aside, which names the same
        property). A blob cut short is thus refused whole: JUCE's parser would return the part
        before the cut without an error. A repeated attribute is refused as the malformed XML it
        is: the tree would read one of the two values and write the other. Bytes after the text
        (hosts append data of their own) are not read. */
    static std::unique_ptr<juce::XmlElement> decode (const void* data, int sizeInBytes, const juce::String& rootType);

    /** One drawn shape as stored: LFO index 0..9, its on flag and its points in stored order. */
    struct CustomLfo
    {
        int index = 0;
        bool active = false;
        std::vector<LfoPoint> points;
    };

    /** Everything a state restores, read and checked before any of it is applied. */
    struct Contents
    {
        juce::ValueTree tree;           ///< the new parameter tree
        ModRouteList routes;            ///< readModRoutes of its "MOD_ROUTES"
        std::vector<CustomLfo> shapes;  ///< readCustomLfos of its "LFO_CUSTOM"
    };

    /** Reads a blob whole: decode, then its routes and drawn shapes. Nothing when decode refuses
        the blob or when a drawn shape holds more than maxDrawnLfoPoints points: this program
        never stores or writes a longer one, so such a state is damaged or not ours, and it is
        refused as a whole rather than cut down. */
    static std::optional<Contents> read (const void* data, int sizeInBytes, const juce::String& rootType);

    /** Writes `state` as a blob into `destData` (replacing its content); leaves `destData` as it
        was when the tree cannot be turned into XML. */
    static void encode (const juce::ValueTree& state, juce::MemoryBlock& destData);

    /** The "currentProgram" of a restored tree clamped to 0..numPrograms-1, or `current` when the
        property is absent or not a finite number. */
    static int readCurrentProgram (const juce::ValueTree& state, int current, int numPrograms);

    /** Makes `newState` the parameter tree of `tree` and sets every ranged parameter from it.
        Before the tree is handed over: a later child carrying the same parameter "id" as an
        earlier one is removed (JUCE would attach the parameter to the last, the reader reads the
        first), a "value" that is "nan", "inf" or beyond float range is replaced by the parameter's
        default, and a parameter without a child gets one holding its default. Then each parameter
        takes its child's value (0 when the attribute is absent), snapped into its range, as a host
        notification without a change gesture, and every child's "value" becomes the value the
        parameter took, as a double in the writer's own text whatever text it came with (a number
        followed by other characters reads as the number), so that the next state written holds
        what plays and reads back. */
    static void restoreParameters (juce::AudioProcessorValueTreeState& tree, juce::ValueTree newState);

    /** In `state`, a copy of `tree`'s state about to be written, replaces each parameter's value
        that is no finite number (a host may send NaN, which the parameter keeps while the engine
        plays the default) by the parameter's default plain value: what the engine plays and
        what reading the state back gives. Any thread that may write the state. */
    static void replaceNonFiniteValues (juce::ValueTree& state, juce::AudioProcessorValueTreeState& tree);

    /** The "MOD_ROUTES" tree of a route list: one "ROUTE" child per route, in list order, with
        "src", "dst", "depth" (the float widened to a double) and "enabled". */
    static juce::ValueTree writeModRoutes (const ModRouteList& routes);

    /** The routes a "MOD_ROUTES" tree names (an invalid tree reads as one without children):
        children in order, stopping once maxModRoutes are held; children of another type and
        routes whose source or destination ID matches no table row are skipped. "depth" absent,
        "nan", "inf" or beyond float range reads 0, any other depth is kept unclamped; "enabled"
        absent reads true. */
    static ModRouteList readModRoutes (const juce::ValueTree& routesTree);

    /** The "LFO_CUSTOM" tree: one "LFO" child ("idx" 1..10, "active", "points") per LFO that has
        points or its flag set; an invalid tree when there is none. */
    static juce::ValueTree writeCustomLfos (const std::array<std::vector<LfoPoint>, 10>& points,
                                            const std::array<bool, 10>& active);

    /** The shapes an "LFO_CUSTOM" tree holds, in child order (a later entry for the same LFO
        overrides an earlier one when applied in order). Children of another type or with "idx"
        outside 1..10 are skipped. */
    static std::vector<CustomLfo> readCustomLfos (const juce::ValueTree& lfoTree);

    /** The points text: x and y of each point, each followed by a comma, in fixed-point notation
        with five decimals ("0.00000,1.00000,0.50000,-0.25000,"), the digits juce::String (value, 5)
        gives. Time grows linearly with the number of points. */
    static juce::String formatPoints (const std::vector<LfoPoint>& points);

    /** The float a coordinate reads back as once formatPoints has written it and parsePoints has
        read it, before parsePoints clamps it: `value` rounded to five decimals, half-way cases to
        even as the text is written, then the double nearest to those digits narrowed to a float;
        the sign of a value that rounds to zero is kept ("-0.00000"). Gives NaN or an infinity back
        as it came (the reader skips such a pair). Cheap: one multiplication, rounding and
        division; any thread. */
    static float storedCoordinate (float value) noexcept;

    /** Reads a points text: split at every comma, pairs taken from the start until the first
        empty x token; x clamped to 0..1 and y to -1..1, text that is no number reads 0, and a pair
        holding "nan", "inf" or a number beyond float range is skipped. One pass over the text. */
    static std::vector<LfoPoint> parsePoints (const juce::String& text);

    /** What of a state tree is this program's own: a tree of the same type with its
        "currentProgram", the "PARAM" children of `tree`'s parameters (only their "id" and a
        "value" holding the plain value the parameter holds as a double, its default when that is
        no finite number, whatever text the child held) and its "MOD_ROUTES" and "LFO_CUSTOM"
        children, in their order. Everything else a restored tree brought along is left out. */
    static juce::ValueTree withoutForeignContent (const juce::ValueTree& state, juce::AudioProcessorValueTreeState& tree);

    /** Replaces the child of type `child.getType()` in `state` (if any) by `child`, appended at
        the end; an invalid `child` only removes. */
    static void replaceChild (juce::ValueTree& state, const juce::Identifier& type, const juce::ValueTree& child);
};
} // namespace fenro
