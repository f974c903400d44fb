# Helpers for the parts of the data set (content/<part>/CMakeLists.txt).
# The plain helpers write below ${KEL_RESOURCES_DIR}/data/share/<folder>/;
# the "_at" helpers take a folder relative to the resources folder itself
# ("." for the resources folder, "data", "data/en", "pack01/main" ...). Each
# helper appends its outputs to the list variable named by its first argument.

find_program(KEL_RSVG_CONVERT rsvg-convert)

# The output folder of a folder relative to the resources folder.
function(_kel_content_dir outvar folder)
  if(folder STREQUAL ".")
    set(${outvar} ${KEL_RESOURCES_DIR} PARENT_SCOPE)
  else()
    set(${outvar} ${KEL_RESOURCES_DIR}/${folder} PARENT_SCOPE)
  endif()
endfunction()

# Runs `<command...> <src> <dst>` for each source file (the command given as a
# list in the variable named by cmdvar, depending on the targets in depvar)
# into a folder relative to the resources folder.
function(_kel_content_per_file_at outvar folder cmdvar depvar)
  _kel_content_dir(dir ${folder})
  set(outputs ${${outvar}})
  foreach(src ${ARGN})
    get_filename_component(name ${src} NAME)
    get_filename_component(src ${src} ABSOLUTE)
    add_custom_command(OUTPUT ${dir}/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${${cmdvar}} ${src} ${dir}/${name}
      DEPENDS ${src} ${${depvar}} VERBATIM)
    list(APPEND outputs ${dir}/${name})
  endforeach()
  set(${outvar} ${outputs} PARENT_SCOPE)
endfunction()

function(_kel_content_per_file outvar folder cmdvar depvar)
  _kel_content_per_file_at(${outvar} data/share/${folder} ${cmdvar} ${depvar} ${ARGN})
  set(${outvar} ${${outvar}} PARENT_SCOPE)
endfunction()

# kel_content_copy(<outvar> <folder> <files...>): copies source files as they are.
function(kel_content_copy outvar folder)
  set(cmd ${CMAKE_COMMAND} -E copy)
  set(deps)
  _kel_content_per_file(${outvar} ${folder} cmd deps ${ARGN})
  set(${outvar} ${${outvar}} PARENT_SCOPE)
endfunction()

# kel_content_copy_at(<outvar> <folder> <files...>): copies source files as
# they are into a folder relative to the resources folder: "." for the
# resources folder itself (where "game.xml" and the pack folders live),
# "data", "data/en", "pack01/main".
function(kel_content_copy_at outvar folder)
  set(cmd ${CMAKE_COMMAND} -E copy)
  set(deps)
  _kel_content_per_file_at(${outvar} ${folder} cmd deps ${ARGN})
  set(${outvar} ${${outvar}} PARENT_SCOPE)
endfunction()

# kel_content_copy_as(<outvar> <src> <dst>): copies one source file to a path
# relative to the resources folder under another name ("data/en/strings.xml").
function(kel_content_copy_as outvar src dst)
  get_filename_component(src ${src} ABSOLUTE)
  get_filename_component(dir ${KEL_RESOURCES_DIR}/${dst} DIRECTORY)
  add_custom_command(OUTPUT ${KEL_RESOURCES_DIR}/${dst}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${KEL_RESOURCES_DIR}/${dst}
    DEPENDS ${src} VERBATIM)
  set(${outvar} ${${outvar}} ${KEL_RESOURCES_DIR}/${dst} PARENT_SCOPE)
endfunction()

# kel_content_pack(<outvar> <folder> <files...>): writes source files in the
# engine's packed form (tools/packer, kelpack). Only folder repositories may
# hold packed files; zip entries are read as stored.
function(kel_content_pack outvar folder)
  set(cmd $<TARGET_FILE:kelpack>)
  set(deps kelpack)
  _kel_content_per_file(${outvar} ${folder} cmd deps ${ARGN})
  set(${outvar} ${${outvar}} PARENT_SCOPE)
endfunction()

# kel_content_svg(<outvar> <svg> <folder> <name.png> [CROP <w> <h> <x> <y>]):
# renders an SVG at its own size, or the w by h area at (x, y) of it.
function(kel_content_svg outvar svg folder name)
  kel_content_svg_at(${outvar} ${svg} data/share/${folder} ${name} ${ARGN})
  set(${outvar} ${${outvar}} PARENT_SCOPE)
endfunction()

# kel_content_svg_at(<outvar> <svg> <folder> <name.png> [CROP ...]): the same
# into a folder relative to the resources folder ("pack01/image").
function(kel_content_svg_at outvar svg folder name)
  cmake_parse_arguments(ARG "" "" "CROP" ${ARGN})
  if(NOT KEL_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert (Debian librsvg2-bin) is needed to render the art")
  endif()
  get_filename_component(svg ${svg} ABSOLUTE)
  _kel_content_dir(dir ${folder})
  set(crop)
  if(ARG_CROP)
    list(GET ARG_CROP 0 w)
    list(GET ARG_CROP 1 h)
    list(GET ARG_CROP 2 x)
    list(GET ARG_CROP 3 y)
    math(EXPR x "-${x}")
    math(EXPR y "-${y}")
    set(crop --page-width=${w} --page-height=${h} --left=${x} --top=${y})
  endif()
  add_custom_command(OUTPUT ${dir}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${KEL_RSVG_CONVERT} ${crop} --output=${dir}/${name} ${svg}
    DEPENDS ${svg} VERBATIM)
  set(${outvar} ${${outvar}} ${dir}/${name} PARENT_SCOPE)
endfunction()

# kel_content_nine_slice(<outvar> <svg> <folder> <prefix> <left> <middle> <right>
#                        <top> <centre> <bottom>): cuts a frame drawing into the
# nine pieces <prefix>_ul, _up, _ur, _lt, _mid, _rt, _dl, _dn, _dr (.png) with
# corner columns left and right, corner rows top and bottom wide, and the
# middle column and row of the given sizes.
function(kel_content_nine_slice outvar svg folder prefix left middle right top centre bottom)
  set(outputs ${${outvar}})
  math(EXPR x2 "${left} + ${middle}")
  math(EXPR y2 "${top} + ${centre}")
  foreach(row "u;${top};0" "m;${centre};${top}" "d;${bottom};${y2}")
    list(GET row 0 r)
    list(GET row 1 h)
    list(GET row 2 y)
    foreach(col "l;${left};0" "m;${middle};${left}" "r;${right};${x2}")
      list(GET col 0 c)
      list(GET col 1 w)
      list(GET col 2 x)
      # Piece names: corners ul ur dl dr, edges up dn lt rt, and mid.
      set(piece ${r}${c})
      if(piece STREQUAL "um")
        set(piece up)
      elseif(piece STREQUAL "dm")
        set(piece dn)
      elseif(piece STREQUAL "ml")
        set(piece lt)
      elseif(piece STREQUAL "mr")
        set(piece rt)
      elseif(piece STREQUAL "mm")
        set(piece mid)
      endif()
      kel_content_svg(outputs ${svg} ${folder} ${prefix}_${piece}.png CROP ${w} ${h} ${x} ${y})
    endforeach()
  endforeach()
  set(${outvar} ${outputs} PARENT_SCOPE)
endfunction()

# kel_content_target(<name> <outputs...>): builds the outputs with the data set.
function(kel_content_target name)
  add_custom_target(${name} DEPENDS ${ARGN})
  add_dependencies(kel_content ${name})
endfunction()

# The English string table and the window list are assembled from fragments,
# so that every part of the data set keeps its own texts and windows beside
# its other sources:
# kel_content_strings(<files...>): string-table fragments, each a workbook
#   whose rows (one "<Row>" per line, key cell then text cell) go into
#   "data/en/strings.xml"; a key given twice fails the build.
# kel_content_windows(<files...>): window-list fragments, each a "<windows>"
#   document whose "<window .../>" lines (one per line) go into the list
#   "data/share/windows windows.xml" in the order the parts are added.
function(kel_content_strings)
  foreach(f ${ARGN})
    get_filename_component(f ${f} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY KEL_STRINGS_FRAGMENTS ${f})
  endforeach()
endfunction()
function(kel_content_windows)
  foreach(f ${ARGN})
    get_filename_component(f ${f} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY KEL_WINDOWS_FRAGMENTS ${f})
  endforeach()
endfunction()

# Called once after every part was added: the rules that assemble the two
# (tools/assembler, kelassemble).
function(kel_content_assemble)
  set(R ${KEL_RESOURCES_DIR})
  get_property(strings GLOBAL PROPERTY KEL_STRINGS_FRAGMENTS)
  get_property(windows GLOBAL PROPERTY KEL_WINDOWS_FRAGMENTS)
  set(outputs)
  if(strings)
    add_custom_command(OUTPUT ${R}/data/en/strings.xml
      COMMAND ${CMAKE_COMMAND} -E make_directory ${R}/data/en
      COMMAND kelassemble strings ${R}/data/en/strings.xml ${strings}
      DEPENDS ${strings} kelassemble VERBATIM)
    list(APPEND outputs ${R}/data/en/strings.xml)
  endif()
  if(windows)
    add_custom_command(OUTPUT ${R}/data/share/windows/windows.xml
      COMMAND ${CMAKE_COMMAND} -E make_directory ${R}/data/share/windows
      COMMAND kelassemble windows ${R}/data/share/windows/windows.xml ${windows}
      DEPENDS ${windows} kelassemble VERBATIM)
    list(APPEND outputs ${R}/data/share/windows/windows.xml)
  endif()
  if(outputs)
    kel_content_target(kel_assembled ${outputs})
  endif()
endfunction()
