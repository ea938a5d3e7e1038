// The editor's whole state: one context struct made of the state of each subsystem.
// Nothing of the editor lives anywhere else, so two editors can run side by side.
#pragma once
#include <cstdint>
#include <string>

#include "picture/animation_record.h"
#include "core/platform.h"
#include "display/console.h"
#include "picture/page_store.h"
#include "display/video.h"
#include "editor/animator/editor_playback.h"
#include "editor/line_draw.h"
#include "editor/load_save.h"
#include "editor/startup.h"
#include "editor/status_line.h"
#include "editor/undo/history.h"
#include "help/help_file.h"
#include "keys/key_reader.h"
#include "picture/edit_state.h"
#include "settings/settings.h"
#include "ui/ui_context.h"

namespace vx {

using MarkedBlock = CellRect;

// The edit loop's own fields.
struct EditLoop {
  Move lastMove = Move::None;   // the last one-cell arrow move, read by draw mode
  bool lastKeyWasArrow = false;
  bool insertMode = false;
  bool quitRequested = false;
  int activeCharacterSet = 1;   // 1-15
  std::string ruler;            // 80 characters; kTabStop marks a tab stop
  MarkedBlock markedBlock = kFirstMarkedBlock;
  int savedCursorColumn = 1, savedCursorRow = 1;  // where block marking began
  std::uint16_t pollButtons = 0;  // mouse buttons at the edit screen's last poll
};

struct Editor {
  explicit Editor(Platform& p);
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  Platform& platform;
  BuiltInSettings settings;
  UiContext ui;                 // also holds the display Video and statusDirty
  StartupState startup;
  PageStore pages;
  Colours colours;
  EditArea area;
  StatusLine status;
  EditLoop loop;
  DrawState draw;               // draw mode and the line being drawn
  KeyReader keys;
  HelpFile helpFile;            // open from the first help topic until the exit
  AnimationBuffer animation;
  PlaybackState playback;
  ColourMap colourMap = identityColourMap();
  LoadSaveState loadSave;       // what the save and load commands remember
  History history;              // the steps Ctrl-Z undoes and Ctrl-Y redoes
};

}  // namespace vx
