// vexilon: the picture and animation editor.
#include "apps/common/session.h"
#include "apps/keytest.h"

int main(int argc, char** argv) {
  const vx::SessionSettings settings{{"vexilon", true, "[FILE]"}, true};
  return vx::runSession(argc, argv, settings, [](vx::Platform& p, const vx::ProgramOptions&) {
    // Until the edit loop arrives the key test is what the program shows.
    return vx::runKeyTest(p);
  });
}
