# Read by cpack before it packs: a package holds a Release build, never a developer's
# Debug build.
if(NOT CPACK_SKARBEL_BUILD_TYPE STREQUAL "Release")
  message(FATAL_ERROR "The package is made from a Release build; this build is "
                      "\"${CPACK_SKARBEL_BUILD_TYPE}\". scripts/build-package.sh makes one.")
endif()
