# cmake -DBUILD_DIR=... -DDEST=... -DPREFIX=... -P install_into_destdir.cmake
# A fresh installation of the build into DEST, under PREFIX, as a package would make it.
file(REMOVE_RECURSE ${DEST})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${DEST}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install into ${DEST} failed (${status})")
endif()
