#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace fenro
{
/** Shows `menu` asynchronously in `owner`'s look and feel (JUCE 7 draws a menu shown on its own
    in the default look). Options without a target component get `owner` as their target, at
    their own screen area (the mouse position when none is given), so the menu closes when
    `owner` goes away. `callback` receives the chosen item id, 0 when dismissed, and only while
    `owner` still exists. Message thread. */
void showThemedPopupMenu (juce::PopupMenu menu, juce::Component& owner, juce::PopupMenu::Options options,
                          std::function<void (int)> callback);

/** Closes every open popup menu and drop-down list drawn with `lookAndFeel` and detaches them from
    it, so it can be destroyed. Their callbacks still run later, with 0. JUCE can only close all
    open menus at once, so when one of them uses `lookAndFeel` all of them close. Message thread. */
void closePopupMenusUsing (juce::LookAndFeel& lookAndFeel);
} // namespace fenro
