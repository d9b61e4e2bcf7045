#pragma once

namespace fenro::CaptureStatusTexts
{
/** The texts of the capture panel's status line, shared by the editor and the file loader. */
inline constexpr const char* idle = "Hit RECORD or DROP A SOUND to begin";
inline constexpr const char* recording = "Recording...  press [space] or CAPTURE to stop.";
inline constexpr const char* processing = "Processing...";
inline constexpr const char* noInput = "No mic input here. DROP A SOUND to capture instead.";
inline constexpr const char* captured = "Captured.  Play a MIDI note to hear it.";
inline constexpr const char* notAudioFile = "That file is not an audio file.";
inline constexpr const char* unreadableFile = "Could not read that audio file.";
inline constexpr const char* emptyFile = "That audio file is empty.";

/** A sound was stored but its analysis found no pitch to build a wavetable from. */
inline constexpr const char* noPitch = "No pitch found in that sound.";
} // namespace fenro::CaptureStatusTexts
