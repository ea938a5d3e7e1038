// vexshow: the slide-show viewer.
#include "apps/common/session.h"

int main(int argc, char** argv) {
  const vx::SessionSettings settings{{"vexshow", false, "FILE... [/c /p /k /t /s /m /\"text\" /f @file]"}, false};
  return vx::runSession(argc, argv, settings,
                        [](vx::Platform&, const vx::ProgramOptions&, vx::SessionOutput&) { return 0; });
}
