// What the viewer takes from the shared playback: replaying an animation from a save
// file, and the key and timed pauses that the /k and /t options ask for directly, all
// under the viewer's command rules.
#pragma once

namespace vx {

struct Viewer;

// Shows the animation loaded into the model: records 1..limit onto blank pages, at
// the viewer's speed, with its pauses and include files.
void showAnimation(Viewer& v);

// /k: with pause messages on, "Pause" and press any key; off, a key read without a
// word.
void keyPause(Viewer& v);

// /t: waits seconds (0-255) whether or not pause messages are on, saying so in a box
// when they are; a key ends the wait early (from 1 second up) and is read. 0 waits
// until the clock's seconds next change. The seconds are not packed into a command
// record's 7-bit argument, so /t200 waits 200 seconds, as the usage text promises.
void timedPause(Viewer& v, int seconds);

}  // namespace vx
