// vexilon: the picture and animation editor.
#include "apps/common/session.h"
#include "apps/export/export_command.h"
#include "apps/keytest.h"
#include "editor/editor.h"
#include "editor/exit_shell.h"
#include "editor/startup.h"

int main(int argc, char** argv) {
  vx::SessionSettings settings{{"vexilon", true, "[FILE]", true}, true};
  // Set before runSession, which receives the settings and through them the export function.
  settings.exporter = vx::runExport;
  return vx::runSession(argc, argv, settings,
                        [](vx::Platform& p, const vx::ProgramOptions& o, vx::SessionOutput& out) {
                          // The key test needs only the platform, so it returns before an editor
                          // is built.
                          if (o.keytest) return vx::runKeyTest(p);
                          vx::Editor editor(p);
                          editor.loadSave.sauce = o.sauce;
                          editor.loadSave.iceColours = o.iceColours;
                          const int code = vx::runEditor(editor);
                          // Taken after runEditor returns and before the local editor is destroyed
                          // at the end of the lambda.
                          out.afterText = editor.startup.farewell;
                          return code;
                        });
}
