# KolvexDebianPackages.cmake: the Debian source package and its binary packages, built as a
# buildd builds them, into OUTPUT:
#   1. the upstream tarball kolvex_<version>.orig.tar.gz, made from the files that git tracks in
#      SOURCE (debian/ left out, and nothing untracked or under build/), the same bytes for the
#      same files whoever makes it;
#   2. the source package (.dsc, .debian.tar.xz), made by dpkg-source from it and debian/;
#   3. the binary packages (.deb, with the -dbgsym ones), built by dpkg-buildpackage in the
#      unpacked source package, with the tests run unless DEB_BUILD_OPTIONS has nocheck.
#
#   cmake -DSOURCE=<repository> -DOUTPUT=<folder> -DVERSION=<x.y.z> -P KolvexDebianPackages.cmake
cmake_minimum_required(VERSION 3.20)

include("${CMAKE_CURRENT_LIST_DIR}/KolvexRun.cmake")

# Sets `out` to the files git tracks under `paths` of SOURCE that the work tree holds, relative.
function(tracked_files out)
  execute_process(COMMAND git -c core.quotePath=false -C "${SOURCE}" ls-files --cached -- ${ARGN}
                  OUTPUT_VARIABLE listed RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The Debian packages are made from the files git tracks, but ${SOURCE} "
                        "is not a git work tree: ${error}")
  endif()
  string(REPLACE "\n" ";" listed "${listed}")
  set(present)
  foreach(file IN LISTS listed)
    if(file AND EXISTS "${SOURCE}/${file}")
      list(APPEND present "${file}")
    endif()
  endforeach()
  set(${out} "${present}" PARENT_SCOPE)
endfunction()

set(work "${OUTPUT}/debian-build")
set(tree "${work}/kolvex-${VERSION}")
set(orig "${work}/kolvex_${VERSION}.orig.tar.gz")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
file(GLOB old "${OUTPUT}/kolvex_*" "${OUTPUT}/*.deb")
if(old)
  file(REMOVE ${old})
endif()

execute_process(COMMAND dpkg-parsechangelog -l "${SOURCE}/debian/changelog" -STimestamp
                OUTPUT_VARIABLE timestamp OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

# 1. The upstream tarball: names sorted, the changelog's time, no owner, and group and others
# given what the owner has, so that neither the clock nor the umask of a checkout shows in it.
tracked_files(upstream .)
list(FILTER upstream EXCLUDE REGEX "^debian/")
list(JOIN upstream "\n" listing)
file(WRITE "${work}/upstream-files" "${listing}\n")
kolvex_run(tar --create --file "${work}/upstream.tar" --directory "${SOURCE}" --sort=name
    --mtime=@${timestamp} --owner=0 --group=0 --numeric-owner --mode=go=u,go-w --format=gnu
    --transform "s,^,kolvex-${VERSION}/," --files-from "${work}/upstream-files")
kolvex_run(gzip -9n "${work}/upstream.tar")
file(RENAME "${work}/upstream.tar.gz" "${orig}")

# 2 and 3. The source package unpacked with debian/ beside, then built as a buildd builds it.
kolvex_run(tar --extract --file "${orig}" --directory "${work}")
tracked_files(packaging debian)
foreach(file IN LISTS packaging)
  get_filename_component(folder "${tree}/${file}" DIRECTORY)
  file(COPY "${SOURCE}/${file}" DESTINATION "${folder}")
endforeach()
# With the system's own tools, as on a buildd: an interpreter that a user put first on PATH
# (pyenv, a virtual environment) has none of the Build-Depends. Not through kolvex_run, which
# would hold the build's long log back until the end.
execute_process(COMMAND env PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin
                        dpkg-buildpackage --no-sign
                WORKING_DIRECTORY "${tree}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-buildpackage failed (${result}) in ${tree}")
endif()

file(GLOB made "${work}/*.deb" "${work}/*.dsc" "${work}/*.tar.*" "${work}/*.buildinfo"
     "${work}/*.changes")
file(COPY ${made} DESTINATION "${OUTPUT}")
file(GLOB debs RELATIVE "${OUTPUT}" "${OUTPUT}/*.deb")
string(REPLACE ";" ", " debs "${debs}")
message(STATUS "Debian packages in ${OUTPUT}: ${debs}")
