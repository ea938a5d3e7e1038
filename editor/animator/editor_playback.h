// The editor's edition of playback: replays at the redraw speed (on the screen, or
// off screen and shown at once), the silent replay of the Animator options, the replay
// a command asked for before the next key, and the redraw command itself.
#pragma once

namespace vx {

struct Editor;

struct PlaybackState {
  // Timed and key pauses take effect and show their messages; off during a silent or
  // an off-screen replay.
  bool pauseMessages = true;
  // Include records are played; on only while the include dialog's View runs.
  bool includesEnabled = false;
};

// Plays records 1..count at the recording's replaySpeed: -1 on the screen without
// delay, 0 into an off-screen copy shown at the end (pauses skipped), 1-255 on the
// screen with a delay after each drawn cell. clearFirst starts from blank pages.
void replay(Editor& e, int count, bool clearFirst);
// The same without pauses.
void silentReplay(Editor& e, int count, bool clearFirst);
// Records first..last without pauses, drawn over the pages and the picture as they are:
// a step forward in time shows only what is new.
void silentReplayOnTop(Editor& e, int first, int last);

// Before each key in Animator mode: the replay up to the limit that a command asked
// for, then the speed back to 0.
void replayIfPending(Editor& e);

// Alt-Q: asks for a speed and asks for a replay at it; in Normal mode it is refused.
void redrawCommand(Editor& e);

}  // namespace vx
