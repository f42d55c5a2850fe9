# Writes the site's offline worker with the version of the site (a digest of its files) and the
# list of the files it keeps:
#   cmake -DSITE_DIR=... -DTEMPLATE=service_worker.js.in -DFILES=a,b -P site_version.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
foreach(file IN LISTS FILES)
  file(SHA256 "${SITE_DIR}/${file}" digest)
  string(APPEND digests "${digest}")
  list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 SITE_VERSION "${digests}")
string(SUBSTRING "${SITE_VERSION}" 0 16 SITE_VERSION)
list(JOIN quoted ", " SITE_FILES)
set(SITE_FILES "'./', ${SITE_FILES}")
configure_file("${TEMPLATE}" "${SITE_DIR}/service_worker.js" @ONLY)
