// The hidden temporaries of saves while they have a name on the disk. A signal that
// ends the program removes them first, and then does what it did before (puts the
// terminal back, ends the program), so a save cut short leaves nothing behind.
#pragma once
#include <functional>
#include <string>

namespace vx::temporaries {

// Runs make, which creates the file `path` and returns true (or false with errno set),
// with every signal held: none can fall between the name appearing and its being known
// here. Once made, a fatal signal removes it until forget().
bool makeKnown(const std::string& path, const std::function<bool()>& make);
// The temporary was renamed over its target or removed: signals leave the name alone.
void forget(const std::string& path);

}  // namespace vx::temporaries
