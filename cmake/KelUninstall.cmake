# Removes what the last `cmake --install` of this build tree installed: every
# file listed in its install_manifest.txt, then the game's own folders
# (those named "kelvane") that are left empty. Run as the `uninstall` target
# or as `cmake -DKEL_MANIFEST=<build>/install_manifest.txt -P KelUninstall.cmake`;
# set DESTDIR as for the install.
if(NOT KEL_MANIFEST OR NOT EXISTS "${KEL_MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: no install_manifest.txt (\"${KEL_MANIFEST}\"); "
                      "it is written by `cmake --install` into the build tree")
endif()
# The manifest lists the paths without DESTDIR: a staged install is removed
# from the same DESTDIR.
file(STRINGS "${KEL_MANIFEST}" installed)
set(folders)
foreach(entry ${installed})
  set(file "$ENV{DESTDIR}${entry}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
    if(EXISTS "${file}")
      message(FATAL_ERROR "Cannot remove ${file}")
    endif()
  else()
    message(STATUS "Already gone: ${file}")
  endif()
  # The game's own folders, from the deepest up.
  get_filename_component(folder "${file}" DIRECTORY)
  while(folder MATCHES "/kelvane(/|$)")
    list(APPEND folders "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder ${folders})
  file(GLOB left "${folder}/*")
  if(IS_DIRECTORY "${folder}" AND NOT left)
    file(REMOVE_RECURSE "${folder}")  # empty: removes only the folder itself
  endif()
endforeach()
