# The core is the ground floor: no file of src/platform/core includes the UI, the preference
# store or the app services (they join the frame as world systems the host installs).
file(GLOB_RECURSE core_files ${SOURCE_DIR}/src/platform/core/*.h ${SOURCE_DIR}/src/platform/core/*.cpp)
set(bad "")
foreach(f ${core_files})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]platform/(ui|prefs|app|render)/")
  if(lines)
    list(APPEND bad "${f}: ${lines}")
  endif()
endforeach()
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "the core includes layers above it:\n${text}")
endif()
