#pragma once

#include <juce_graphics/juce_graphics.h>

/** The interface's named colours (ARGB). Components name a colour here instead of writing its value;
    a colour with an alpha of its own is the name with the alpha byte, e.g.
    `Palette::gold.withAlpha ((juce::uint8) 0x4c)`. Read-only; any thread. */
namespace fenro::Palette
{
inline const juce::Colour windowBackground  { 0xff0d0d0d }; ///< editor background
inline const juce::Colour headerBackground  { 0xff121212 }; ///< header strip, title strips, keyboard area
inline const juce::Colour sectionBackground { 0xff151515 }; ///< section boxes; popup menu background
inline const juce::Colour panelBackground   { 0xff181818 }; ///< oscillator, filter, envelope, LFO boxes
inline const juce::Colour controlBackground { 0xff1a1a1a }; ///< text buttons, combo boxes, chips
inline const juce::Colour outline           { 0xff222222 }; ///< 1 px outlines of panels, displays, controls
inline const juce::Colour separator         { 0xff1d1d1d }; ///< separator and grid lines
inline const juce::Colour greyText          { 0xff888888 }; ///< secondary texts, labels, readouts
inline const juce::Colour dimText           { 0xff5e5e5e }; ///< hints, captions, inactive texts
inline const juce::Colour lightText         { 0xfff2f2f2 }; ///< primary texts
inline const juce::Colour accent            { 0xff8b7340 }; ///< dark gold: button on, highlights, hover outlines
inline const juce::Colour gold              { 0xffc6a55c }; ///< main gold: titles, value arcs, active texts
inline const juce::Colour brightGold        { 0xffd4b76a }; ///< toggled outlines, highlights, positive depths
inline const juce::Colour paleGold          { 0xffe5c46a }; ///< lightest gold: value arc while dragging
inline const juce::Colour amber             { 0xffd49a3a }; ///< modulation ring, medium confidence
inline const juce::Colour errorRed          { 0xffcc3333 }; ///< errors, meter overload, negative depth, recording
inline const juce::Colour displayBackground { 0xff0a0a0a }; ///< display fills; top of display gradients
inline const juce::Colour deepShadow        { 0xff050505 }; ///< darkest end of display and dial gradients
inline const juce::Colour insetBackground   { 0xff080808 }; ///< inset wells: frames, depth bars, editors, lists
inline const juce::Colour slotBackground    { 0xff0c0c0c }; ///< mixer fader slots; black keys
inline const juce::Colour trackBackground   { 0xff141414 }; ///< disabled route rows; record progress track
inline const juce::Colour raisedBackground  { 0xff1c1c1c }; ///< raised surfaces: active route row, knob face
inline const juce::Colour darkLine          { 0xff202020 }; ///< dark lines and gradient mid stops
} // namespace fenro::Palette
