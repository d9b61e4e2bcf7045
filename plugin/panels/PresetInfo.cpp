/*
 * Finds the row of the loaded preset: an exact path match wins, then the first entry of the same
 * name; an empty path always gives -1.
 */
#include "PresetInfo.h"

namespace fenro
{
int findLoadedPreset (const std::vector<PresetInfo>& list, const juce::String& fullPath, const juce::String& name)
{
    if (fullPath.isEmpty())
        return -1;

    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].file.getFullPathName() == fullPath)
            return (int) i;

    if (name.isNotEmpty())
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].name == name)
                return (int) i;

    return -1;
}
} // namespace fenro
