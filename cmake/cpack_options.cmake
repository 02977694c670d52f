# Read by cpack before it packs: the files inside the packages carry the
# release's time (cmake/release.cmake), unless SOURCE_DATE_EPOCH is set.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_VELORA_SOURCE_DATE_EPOCH}")
endif()
