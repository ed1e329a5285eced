# The regular-expression library for the Windows build: Debian's source package,
# fetched with `apt-get source` (needs a deb-src entry, which scripts/setup adds)
# into a download folder shared by build folders, and built statically with the
# same cross toolchain once per build folder. Defines the target `onig_static`.
include(ExternalProject)

set(RUVO_DOWNLOAD_CACHE ${PROJECT_SOURCE_DIR}/build/cache CACHE PATH
    "Where sources fetched for the build are kept between build folders")
set(onig_package libonig5)
set(onig_download ${RUVO_DOWNLOAD_CACHE}/onig)
set(onig_prefix ${CMAKE_BINARY_DIR}/onig)
set(onig_library ${onig_prefix}/lib/libonig.a)

ExternalProject_Add(onig_build
  PREFIX ${onig_prefix}/work
  DOWNLOAD_DIR ${onig_download}
  SOURCE_DIR ${onig_prefix}/source
  # The unpacked folder carries the version (libonig-6.9.8); the source folder does not.
  DOWNLOAD_COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/fetch-debian-source ${onig_package} ${onig_download}
                   ${onig_prefix}/source
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
             -DCMAKE_INSTALL_PREFIX=${onig_prefix} -DCMAKE_INSTALL_LIBDIR=lib
             -DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCUMENTATION=OFF -DINSTALL_EXAMPLES=OFF
             -DCMAKE_C_FLAGS=-w
  BUILD_BYPRODUCTS ${onig_library}
  LOG_DOWNLOAD ON LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON
  LOG_OUTPUT_ON_FAILURE ON)

# The include folder must exist when the build is generated, before it is filled.
file(MAKE_DIRECTORY ${onig_prefix}/include)
add_library(onig_static STATIC IMPORTED GLOBAL)
set_target_properties(onig_static PROPERTIES IMPORTED_LOCATION ${onig_library}
                      INTERFACE_INCLUDE_DIRECTORIES ${onig_prefix}/include
                      INTERFACE_COMPILE_DEFINITIONS ONIG_STATIC)
add_dependencies(onig_static onig_build)
