#include "ProcessorState.h"

#include "InputGuard.h"
#include "ModDestinationInfo.h"
#include "ModSourceInfo.h"
#include "XmlCompleteness.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>
#include <unordered_set>

namespace fenro
{
namespace
{
    constexpr juce::uint32 blobMagic = 0x21324356; // "VC2!" read little-endian

    const juce::Identifier idProperty ("id");
    const juce::Identifier valueProperty ("value");
    const juce::Identifier paramType ("PARAM");

    void removeTextElements (juce::XmlElement& element)
    {
        element.deleteAllTextElements();
        for (auto* child : element.getChildIterator())
            removeTextElements (*child);
    }

    /** The plain default: the range's snap of the default normalised value clamped to 0..1. */
    float defaultPlainValue (const juce::RangedAudioParameter& parameter)
    {
        return parameter.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getDefaultValue()));
    }

    /** The value a state holds for a parameter: the plain value it holds, or its default when
        that is no finite number (what the engine plays then), as the double the writer writes. */
    double writtenPlainValue (const juce::RangedAudioParameter& parameter)
    {
        const auto held = parameter.convertFrom0to1 (parameter.getValue());
        return (double) (std::isfinite (held) ? held : defaultPlainValue (parameter));
    }

    /** The property an attribute name gives in a juce::ValueTree: JUCE reads "base64:name" as
        "name" (when its text decodes), so both count as the same name. */
    const char* propertyName (const juce::String& attributeName)
    {
        const auto* name = attributeName.toRawUTF8();
        return std::strncmp (name, "base64:", 7) == 0 ? name + 7 : name;
    }

    /** True when `element` or an element inside it carries one attribute name twice. JUCE's parser
        keeps both; juce::ValueTree reads the first and writes the last. An element holds at most
        InputGuard::maxXmlAttributes names (one with more is refused), fetched by index from
        JUCE's list and sorted, so the time per element is bounded and the check is linear in
        the number of elements. */
    bool hasRepeatedAttribute (const juce::XmlElement& element)
    {
        const auto count = element.getNumAttributes();
        if (count > InputGuard::maxXmlAttributes)
            return true;

        if (count > 1)
        {
            std::array<const char*, (size_t) InputGuard::maxXmlAttributes> names {};
            for (int i = 0; i < count; ++i)
                names[(size_t) i] = propertyName (element.getAttributeName (i));

            const auto end = names.begin() + count;
            std::sort (names.begin(), end, [] (const char* a, const char* b) { return std::strcmp (a, b) < 0; });
            if (std::adjacent_find (names.begin(), end, [] (const char* a, const char* b) { return std::strcmp (a, b) == 0; }) != end)
                return true;
        }

        for (const auto* child : element.getChildIterator())
            if (hasRepeatedAttribute (*child))
                return true;
        return false;
    }

    std::vector<juce::RangedAudioParameter*> rangedParameters (juce::AudioProcessor& processor)
    {
        std::vector<juce::RangedAudioParameter*> result;
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                result.push_back (ranged);
        return result;
    }

    /** Keeps only the first "PARAM" child for every parameter ID, and takes the ID off any other
        child that carries one, so that the child JUCE attaches the parameter to (it takes the
        last child of any type with that ID) is the one whose value was read and is saved again. */
    void removeDuplicateParameterChildren (juce::ValueTree& state, juce::AudioProcessorValueTreeState& tree)
    {
        std::unordered_set<juce::String> seen;

        for (int i = 0; i < state.getNumChildren();)
        {
            auto child = state.getChild (i);
            if (child.hasProperty (idProperty))
            {
                const auto id = child[idProperty].toString();
                if (tree.getParameter (id) != nullptr)
                {
                    if (! child.hasType (paramType))
                    {
                        child.removeProperty (idProperty, nullptr);
                    }
                    else if (! seen.insert (id).second)
                    {
                        state.removeChild (i, nullptr);
                        continue;
                    }
                }
            }
            ++i;
        }
    }

    /** The value a child gives its parameter: 0 without the attribute, the default for a value
        that is not a finite float, otherwise the stored number (text that is no number reads 0). */
    float storedPlainValue (const juce::ValueTree& child, const juce::RangedAudioParameter& parameter)
    {
        if (! child.hasProperty (valueProperty))
            return 0.0f;

        if (const auto value = InputGuard::readFiniteNumber (child[valueProperty]))
            return (float) *value;

        return defaultPlainValue (parameter);
    }

    /** The normalised value that makes the parameter read back exactly `plain` (snapped) when
        one lies within a few steps of the direct conversion: JUCE converts plain -> normalised ->
        plain on every set, and on a logarithmic range the direct conversion can land one float
        step off, which would change a restored sound and the next saved state by a hair. */
    float normalisedFor (const juce::RangedAudioParameter& parameter, float plain)
    {
        const auto& range = parameter.getNormalisableRange();
        const auto snapped = range.snapToLegalValue (plain);
        const auto direct = range.convertTo0to1 (snapped);

        const auto readBack = [&parameter] (float n)
        {
            return parameter.convertFrom0to1 (parameter.convertTo0to1 (parameter.convertFrom0to1 (n)));
        };

        if (readBack (direct) == snapped)
            return direct;

        auto up = direct, down = direct;
        for (int step = 0; step < 8; ++step)
        {
            up = std::nextafter (up, 2.0f);
            down = std::nextafter (down, -1.0f);
            if (up <= 1.0f && readBack (up) == snapped)
                return up;
            if (down >= 0.0f && readBack (down) == snapped)
                return down;
        }

        return direct;
    }
} // namespace

std::unique_ptr<juce::XmlElement> ProcessorState::decode (const void* data, int sizeInBytes, const juce::String& rootType)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != blobMagic)
        return {};

    // A length beyond the data: the blob was cut short after it was written.
    const auto length = (juce::int32) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0 || length > sizeInBytes - 8)
        return {};

    const auto textBytes = (size_t) length;
    const auto* text = static_cast<const char*> (data) + 8;

    if (textBytes > maxTextBytes || ! InputGuard::isValidUtf8 (text, textBytes))
        return {};

    const auto xmlText = juce::String::fromUTF8 (text, (int) textBytes);
    if (! InputGuard::isSafeXml (xmlText, maxTextBytes)
        || ! XmlCompleteness::isWholeElement (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8(), rootType.toRawUTF8()))
        return {};

    juce::XmlDocument document (xmlText);
    auto xml = document.getDocumentElement();
    if (xml == nullptr || document.getLastParseError().isNotEmpty() || xml->getTagName() != rootType
        || hasRepeatedAttribute (*xml))
        return {};

    removeTextElements (*xml);
    return xml;
}

std::optional<ProcessorState::Contents> ProcessorState::read (const void* data, int sizeInBytes, const juce::String& rootType)
{
    const auto xml = decode (data, sizeInBytes, rootType);
    if (xml == nullptr)
        return std::nullopt;

    Contents contents;
    contents.tree = juce::ValueTree::fromXml (*xml);
    contents.routes = readModRoutes (contents.tree.getChildWithName ("MOD_ROUTES"));
    contents.shapes = readCustomLfos (contents.tree.getChildWithName ("LFO_CUSTOM"));

    for (const auto& shape : contents.shapes)
        if (shape.points.size() > maxDrawnLfoPoints)
            return std::nullopt;

    return contents;
}

void ProcessorState::encode (const juce::ValueTree& state, juce::MemoryBlock& destData)
{
    if (auto xml = state.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, destData);
}

int ProcessorState::readCurrentProgram (const juce::ValueTree& state, int current, int numPrograms)
{
    static const juce::Identifier currentProgramProperty ("currentProgram");

    if (! state.hasProperty (currentProgramProperty))
        return current;

    const auto value = InputGuard::readFiniteNumber (state[currentProgramProperty]);
    if (! value)
        return current;

    return (int) juce::jlimit (0.0, (double) (numPrograms - 1), *value);
}

void ProcessorState::restoreParameters (juce::AudioProcessorValueTreeState& tree, juce::ValueTree newState)
{
    const auto parameters = rangedParameters (tree.processor);

    removeDuplicateParameterChildren (newState, tree);

    for (auto* parameter : parameters)
    {
        auto child = newState.getChildWithProperty (idProperty, parameter->paramID);

        if (! child.isValid())
        {
            juce::ValueTree param (paramType);
            param.setProperty (idProperty, parameter->paramID, nullptr);
            param.setProperty (valueProperty, (double) defaultPlainValue (*parameter), nullptr);
            newState.appendChild (param, nullptr);
        }
        else if (child.hasProperty (valueProperty) && ! InputGuard::readFiniteNumber (child[valueProperty]))
        {
            child.setProperty (valueProperty, (double) defaultPlainValue (*parameter), nullptr);
        }
    }

    // Values are taken before the hand-over: JUCE writes the current value into a child that
    // has no "value" while it reconnects the parameters.
    std::vector<juce::ValueTree> children;
    std::vector<float> normalised;
    children.reserve (parameters.size());
    normalised.reserve (parameters.size());
    for (auto* parameter : parameters)
    {
        children.push_back (newState.getChildWithProperty (idProperty, parameter->paramID));
        normalised.push_back (normalisedFor (*parameter, storedPlainValue (children.back(), *parameter)));
    }

    // Each child's text becomes the value its parameter takes (clamped, snapped), as a double the
    // way JUCE writes it, whatever text it came with. JUCE rewrites a child only when its
    // parameter moves, and compares the stored text as a number, so a value out of range that
    // clamps to what the parameter already held, or a number followed by other characters, would
    // otherwise be written out again as it was read, and may not read back (a "0.5" followed by
    // many '>' grows past the reader's limit once they are escaped). Done while the tree is still
    // this function's own, before the hand-over.
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        parameters[i]->setValue (normalised[i]);
        children[i].setProperty (valueProperty, writtenPlainValue (*parameters[i]), nullptr);
    }

    tree.replaceState (newState);

    for (size_t i = 0; i < parameters.size(); ++i)
    {
        parameters[i]->setValue (normalised[i]);
        parameters[i]->sendValueChangedMessageToListeners (normalised[i]);
    }
}

void ProcessorState::replaceNonFiniteValues (juce::ValueTree& state, juce::AudioProcessorValueTreeState& tree)
{
    for (auto child : state)
    {
        if (! child.hasType (paramType) || ! child.hasProperty (valueProperty) || std::isfinite ((double) child[valueProperty]))
            continue;
        if (auto* parameter = tree.getParameter (child[idProperty].toString()))
            child.setProperty (valueProperty, (double) defaultPlainValue (*parameter), nullptr);
    }
}

juce::ValueTree ProcessorState::writeModRoutes (const ModRouteList& routes)
{
    juce::ValueTree tree ("MOD_ROUTES");
    for (const auto& route : routes)
    {
        juce::ValueTree child ("ROUTE");
        child.setProperty ("src", route.sourceId, nullptr);
        child.setProperty ("dst", route.destinationId, nullptr);
        child.setProperty ("depth", (double) route.depth, nullptr);
        child.setProperty ("enabled", route.enabled, nullptr);
        tree.appendChild (child, nullptr);
    }
    return tree;
}

ModRouteList ProcessorState::readModRoutes (const juce::ValueTree& routesTree)
{
    ModRouteList routes;

    for (const auto& child : routesTree)
    {
        if ((int) routes.size() >= maxModRoutes)
            break;
        if (! child.hasType ("ROUTE"))
            continue;

        ModRoute route;
        route.sourceId = child["src"].toString();
        route.destinationId = child["dst"].toString();
        if (findModSourceById (route.sourceId) == nullptr || findModDestinationById (route.destinationId) == nullptr)
            continue;

        route.depth = child.hasProperty ("depth") ? (float) InputGuard::readFiniteNumber (child["depth"]).value_or (0.0) : 0.0f;
        route.enabled = child.hasProperty ("enabled") ? (bool) child["enabled"] : true;
        routes.push_back (route);
    }

    return routes;
}

juce::ValueTree ProcessorState::writeCustomLfos (const std::array<std::vector<LfoPoint>, 10>& points,
                                                 const std::array<bool, 10>& active)
{
    juce::ValueTree tree ("LFO_CUSTOM");
    for (size_t i = 0; i < points.size(); ++i)
    {
        if (points[i].empty() && ! active[i])
            continue;

        juce::ValueTree child ("LFO");
        child.setProperty ("idx", (int) i + 1, nullptr);
        child.setProperty ("active", active[i], nullptr);
        child.setProperty ("points", formatPoints (points[i]), nullptr);
        tree.appendChild (child, nullptr);
    }
    return tree.getNumChildren() > 0 ? tree : juce::ValueTree();
}

std::vector<ProcessorState::CustomLfo> ProcessorState::readCustomLfos (const juce::ValueTree& lfoTree)
{
    std::vector<CustomLfo> shapes;

    for (const auto& child : lfoTree)
    {
        if (! child.hasType ("LFO"))
            continue;

        const auto idx = child.hasProperty ("idx") ? InputGuard::readFiniteNumber (child["idx"]).value_or (0.0) : 0.0;
        if (idx < 1.0 || idx >= 11.0)
            continue;

        CustomLfo shape;
        shape.index = (int) idx - 1;
        shape.active = child.hasProperty ("active") && (bool) child["active"];
        shape.points = parsePoints (child["points"].toString());
        shapes.push_back (std::move (shape));
    }

    return shapes;
}

juce::String ProcessorState::formatPoints (const std::vector<LfoPoint>& points)
{
    // One stream in the classic locale: the same digits as juce::String (value, 5), which formats
    // through a std::ostream the same way, in time that grows linearly with the number of points.
    std::ostringstream text;
    text.imbue (std::locale::classic());
    text.setf (std::ios_base::fixed, std::ios_base::floatfield);
    text.precision (5);
    for (const auto& point : points)
        text << (double) point.x << ',' << (double) point.y << ',';

    const auto bytes = text.str();
    return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
}

float ProcessorState::storedCoordinate (float value) noexcept
{
    // formatPoints writes the exact value of the double with five decimals, half-way cases to even
    // (glibc's printf in the default rounding mode), which are the digits of rint (value * 1e5),
    // rounding the same way and keeping the sign of a zero: that product is exact, as a float's
    // 24-bit significand times 100000 (3125 * 2^5) fits a double's 53 bits. The reader's strtod
    // gives the double nearest to those digits, that is to the integer over 1e5, which is what
    // the division rounds to (IEEE division is correctly rounded); then it narrows to float.
    // rint rather than nearbyint: the same result, cheaper (it need not keep the inexact flag).
    const auto digits = std::rint ((double) value * 1.0e5);
    return (float) (digits / 1.0e5);
}

std::vector<LfoPoint> ProcessorState::parsePoints (const juce::String& text)
{
    // One pass over the bytes: every token is the text up to the next comma. A pair needs a y
    // token after its x token; an empty x token ends the list.
    const char* p = text.toRawUTF8();
    const char* const end = p + text.getNumBytesAsUTF8();
    const auto tokenEnd = [end] (const char* from) { return std::find (from, end, ','); };
    const auto readToken = [] (const char* from, const char* to)
    {
        return InputGuard::readFiniteNumber (juce::String (juce::CharPointer_UTF8 (from), juce::CharPointer_UTF8 (to)));
    };

    std::vector<LfoPoint> points;
    for (;;)
    {
        const char* xEnd = tokenEnd (p);
        if (xEnd == end || xEnd == p)
            break;

        const char* yStart = xEnd + 1;
        const char* yEnd = tokenEnd (yStart);

        const auto x = readToken (p, xEnd);
        const auto y = readToken (yStart, yEnd);
        if (x && y)
            points.push_back ({ juce::jlimit (0.0f, 1.0f, (float) *x), juce::jlimit (-1.0f, 1.0f, (float) *y) });

        if (yEnd == end)
            break;
        p = yEnd + 1;
    }
    return points;
}

juce::ValueTree ProcessorState::withoutForeignContent (const juce::ValueTree& state, juce::AudioProcessorValueTreeState& tree)
{
    static const juce::Identifier currentProgramProperty ("currentProgram");

    juce::ValueTree own (state.getType());
    if (state.hasProperty (currentProgramProperty))
        own.setProperty (currentProgramProperty, state[currentProgramProperty], nullptr);

    for (const auto& child : state)
    {
        auto* parameter = child.hasType (paramType) ? tree.getParameter (child[idProperty].toString()) : nullptr;
        if (parameter != nullptr)
        {
            juce::ValueTree param (paramType);
            param.setProperty (idProperty, child[idProperty], nullptr);
            param.setProperty (valueProperty, writtenPlainValue (*parameter), nullptr);
            own.appendChild (param, nullptr);
        }
        else if (child.hasType ("MOD_ROUTES") || child.hasType ("LFO_CUSTOM"))
        {
            own.appendChild (child.createCopy(), nullptr);
        }
    }
    return own;
}

void ProcessorState::replaceChild (juce::ValueTree& state, const juce::Identifier& type, const juce::ValueTree& child)
{
    for (auto existing = state.getChildWithName (type); existing.isValid(); existing = state.getChildWithName (type))
        state.removeChild (existing, nullptr);

    if (child.isValid())
        state.appendChild (child, nullptr);
}
} // namespace fenro
