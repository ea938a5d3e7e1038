# Fails when a source or header includes a header of a layer above its own. The
# libraries alone cannot be trusted with that: a static link may still succeed for an
# upward call that happens to be resolved elsewhere, and an inline function needs no
# link at all. Run as: cmake -DVX_SOURCE_DIR=<repository> -P tools/check_layers.cmake
#
# Each folder's rank; a file may include its own folder and folders of a lower rank.
# The editor and the viewer share a rank, so neither may include the other.
cmake_policy(SET CMP0057 NEW)
set(rank_core 0)
set(rank_picture 1)
set(rank_settings 2)
set(rank_display 3)
set(rank_keys 4)
set(rank_ui 5)
set(rank_help 6)
set(rank_animation 7)
set(rank_formats 8)
set(rank_files 9)
set(rank_editor 10)
set(rank_viewer 10)
set(rank_apps 11)
set(folders core picture settings display keys ui help animation formats files editor viewer apps)

if(NOT VX_SOURCE_DIR)
  get_filename_component(VX_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

set(violations 0)
foreach(folder ${folders})
  file(GLOB_RECURSE files RELATIVE "${VX_SOURCE_DIR}" "${VX_SOURCE_DIR}/${folder}/*.h" "${VX_SOURCE_DIR}/${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${VX_SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z0-9_]+)/.*$" "\\1" target "${line}")
      if(target STREQUAL folder OR NOT DEFINED rank_${target})
        continue()
      endif()
      if(NOT rank_${target} LESS rank_${folder})
        message(SEND_ERROR "${file}: ${folder} may not include ${target}: ${line}")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

# The formats are converters between pictures and bytes: beyond their own folder and
# picture/ they may include only core's headers that touch no machine.
set(formats_pure_core core/cell.h core/byte_table.h core/cp437.h core/vga_palette.h core/pc_keys.h core/byte_sink.h core/dos/names.h
  core/dos_results.h core/page_scroll.h core/text_screen.h)
file(GLOB_RECURSE formats_files RELATIVE "${VX_SOURCE_DIR}" "${VX_SOURCE_DIR}/formats/*.h" "${VX_SOURCE_DIR}/formats/*.cpp")
foreach(file ${formats_files})
  file(STRINGS "${VX_SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    string(REGEX REPLACE "/.*$" "" target "${header}")
    if(target STREQUAL "formats" OR target STREQUAL "picture" OR header IN_LIST formats_pure_core)
      continue()
    endif()
    message(SEND_ERROR "${file}: the formats take no part of a machine: ${line}")
    math(EXPR violations "${violations} + 1")
  endforeach()
endforeach()

# The export converts a file with the loaders and the formats alone: it builds no editor.
file(GLOB export_files RELATIVE "${VX_SOURCE_DIR}" "${VX_SOURCE_DIR}/apps/export/*.h" "${VX_SOURCE_DIR}/apps/export/*.cpp")
foreach(file ${export_files})
  file(STRINGS "${VX_SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"editor/")
  foreach(line ${lines})
    message(SEND_ERROR "${file}: the export takes no part of the editor: ${line}")
    math(EXPR violations "${violations} + 1")
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) point up the layers or into a machine")
endif()
message(STATUS "Every include points down the layers")
