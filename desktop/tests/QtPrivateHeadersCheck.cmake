# Runs the configure step's check of Qt's private headers as a script:
#   cmake -DVERSION=6.4.2 -DDIRS="dir|dir" -DHEADERS=a_p.h -P QtPrivateHeadersCheck.cmake
# It ends with an error and the check's message where the check would stop the configure step.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/QtPrivateHeaders.cmake)
string(REPLACE "|" ";" DIRS "${DIRS}")
glim_check_qt_private_dirs("${VERSION}" "${DIRS}" ${HEADERS})
message(STATUS "Qt's private headers match Qt ${VERSION}")
