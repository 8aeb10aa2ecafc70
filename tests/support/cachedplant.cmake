# Makes a plant with make_plant once and keeps it for later runs: OUT is made again only when the
# generator's source, the base it fills or the scale and moment differ from those it was made of
# (their hash stands in OUT.key beside it).
#
#   cmake -DMAKE_PLANT=... -DGENERATOR_SOURCE=... -DBASE=... -DSCALE=... -DMOMENT=... -DOUT=... -P cachedplant.cmake
foreach(v MAKE_PLANT GENERATOR_SOURCE BASE SCALE MOMENT OUT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "cachedplant.cmake: ${v} not given")
  endif()
endforeach()

file(SHA256 "${GENERATOR_SOURCE}" source_hash)
file(SHA256 "${BASE}" base_hash)
string(SHA256 key "${source_hash} ${base_hash} ${SCALE} ${MOMENT}")

if(EXISTS ${OUT} AND EXISTS ${OUT}.key)
  file(READ ${OUT}.key kept)
  if(kept STREQUAL key)
    message(STATUS "${OUT}: kept (${SCALE}, ${MOMENT})")
    return()
  endif()
endif()

# The key goes first, so that a plant left by a failed run is never taken for a made one;
# make_plant replaces OUT only when it is complete.
file(REMOVE ${OUT}.key)
get_filename_component(out_dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${out_dir})
execute_process(COMMAND "${MAKE_PLANT}" ${SCALE} "${BASE}" "${OUT}" ${MOMENT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "make_plant ${SCALE} failed: ${rc}")
endif()
file(WRITE ${OUT}.key ${key})
