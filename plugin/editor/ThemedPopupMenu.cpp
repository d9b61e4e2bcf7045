/*
 * Shows popup menus in an owner's look and feel, and closes them before that look and feel is
 * destroyed. showThemedPopupMenu ties the menu and its callback to the owner's lifetime.
 * closePopupMenusUsing scans the desktop's windows for one drawn with the given look and feel.
 */
#include "ThemedPopupMenu.h"

namespace fenro
{
void showThemedPopupMenu (juce::PopupMenu menu, juce::Component& owner, juce::PopupMenu::Options options,
                          std::function<void (int)> callback)
{
    menu.setLookAndFeel (&owner.getLookAndFeel());

    // With owner as the target, withDeletionCheck and the component's lifetime can close the menu.
    // The caller's screen area is kept, so the menu still appears where it was asked for.
    if (options.getTargetComponent() == nullptr)
    {
        auto area = options.getTargetScreenArea();
        // An empty area becomes a zero-size rectangle at the mouse position.
        if (area.isEmpty())
            area = juce::Rectangle<int>().withPosition (juce::Desktop::getMousePosition());
        options = options.withTargetComponent (&owner).withTargetScreenArea (area);
    }

    // The SafePointer turns null once owner is deleted, so a result that arrives afterwards does
    // not run the callback.
    juce::Component::SafePointer<juce::Component> safeOwner (&owner);
    menu.showMenuAsync (options.withDeletionCheck (owner),
                        [safeOwner, callback = std::move (callback)] (int result)
                        {
                            if (safeOwner != nullptr && callback != nullptr)
                                callback (result);
                        });
}

void closePopupMenusUsing (juce::LookAndFeel& lookAndFeel)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        // Windows are scanned from last to first. One match is enough, because
        // dismissAllActiveMenus closes every menu anyway.
        if (auto* window = desktop.getComponent (i); window != nullptr && &window->getLookAndFeel() == &lookAndFeel)
        {
            juce::PopupMenu::dismissAllActiveMenus();
            return;
        }
    }
}
} // namespace fenro
