# KolvexDebianPackages.cmake: run by cpack (External generator). Copies the source tree, build
# folders left out, and builds every Debian package there with dpkg-buildpackage; the .deb
# files land in the package folder.
set(source "${CPACK_KOLVEX_SOURCE_DIR}")
set(work "${CPACK_PACKAGE_DIRECTORY}/debian-build")
set(tree "${work}/kolvex-${CPACK_PACKAGE_VERSION}")

file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${tree}")
file(GLOB entries LIST_DIRECTORIES true RELATIVE "${source}" "${source}/*")  # dot files too
list(REMOVE_ITEM entries build .git)
foreach(entry IN LISTS entries)
  file(COPY "${source}/${entry}" DESTINATION "${tree}")
endforeach()

execute_process(COMMAND dpkg-buildpackage --build=binary --no-sign
                WORKING_DIRECTORY "${tree}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-buildpackage failed (${result})")
endif()

file(GLOB packages "${work}/*.deb")
file(COPY ${packages} DESTINATION "${CPACK_PACKAGE_DIRECTORY}")
