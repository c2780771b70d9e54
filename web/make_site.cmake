# Copies the page, the module and the shipped scheme file into SITE and
# writes the service worker with the digest of everything it keeps.
file(MAKE_DIRECTORY ${SITE})
foreach(page IN LISTS PAGES)
  configure_file(${WEB}/${page} ${SITE}/${page} COPYONLY)
endforeach()
configure_file(${MODULE_DIR}/zelt.js ${SITE}/zelt.js COPYONLY)
configure_file(${MODULE_DIR}/zelt.wasm ${SITE}/zelt.wasm COPYONLY)
configure_file(${DATA}/ZELT.INI ${SITE}/ZELT.INI COPYONLY)
configure_file(${DATA}/org.example.zelt.svg ${SITE}/zelt.svg COPYONLY)

set(digests "")
foreach(f IN LISTS PAGES ITEMS zelt.js zelt.wasm ZELT.INI zelt.svg)
  file(MD5 ${SITE}/${f} digest)
  string(APPEND digests "${digest}")
endforeach()
string(MD5 ZELT_PAGE_VERSION "${digests}")
file(MD5 ${SITE}/restore.model.gz ZELT_MODEL_VERSION)
configure_file(${WEB}/sw.js ${SITE}/sw.js @ONLY)
