# Writes SITE/sw.js from TEMPLATE: the cache's name from VERSION and a hash
# of the FILES it keeps (so any change of the build is a new cache, and the
# old one goes), and their list. The file is rewritten only when it changes.
#
#   cmake -DSITE=DIR -DVERSION=V -DFILES=a;b -DTEMPLATE=sw.js.in -P write_service_worker.cmake
set(hashes "")
set(quoted "")
foreach(name IN LISTS FILES)
  set(file "${SITE}/${name}")
  if(name STREQUAL "./")
    set(file "${SITE}/index.html")
  endif()
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "The service worker would keep ${file}, which the build did not write")
  endif()
  file(SHA256 "${file}" hash)
  string(APPEND hashes "${name} ${hash}\n")
  list(APPEND quoted "'${name}'")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING "${build}" 0 12 build)
set(BB_WEB_BUILD "${VERSION}-${build}")
list(JOIN quoted ", " BB_WEB_FILES)
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
