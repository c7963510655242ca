# cmake -DSOURCE=DIR -DDESTINATION=DIR -P copy_missing.cmake
# Copies each file under SOURCE to the same place under DESTINATION unless one is there
# already: a data file that a user edited in the build folder survives every build.
file(GLOB_RECURSE files RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(file IN LISTS files)
  if(NOT EXISTS "${DESTINATION}/${file}")
    get_filename_component(folder "${DESTINATION}/${file}" DIRECTORY)
    file(COPY "${SOURCE}/${file}" DESTINATION "${folder}")
  endif()
endforeach()
