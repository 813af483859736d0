# Installs the game component into a fresh prefix and plays the installed copy from elsewhere, with
# the save in a fresh XDG data folder. -DBUILD=<build dir> -DWORK=<scratch dir> -DVALIDATE=<desktop-file-validate>
# -DAPPSTREAMCLI=<appstreamcli> -DAPPSTREAM_ID=<the game's AppStream id>
function(fail)
    message(FATAL_ERROR ${ARGV})
endfunction()

set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/xdg ${WORK}/elsewhere)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} --component game
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    fail("cmake --install failed: ${rc}")
endif()

foreach(f bin/zaotang bin/savetool lib/zaotang/zaotang lib/zaotang/StreamingAssets/Excel/data.txt
          lib/zaotang/Assets/sprites/tuzi.png share/applications/zaotang.desktop
          share/icons/hicolor/128x128/apps/zaotang.png share/metainfo/${APPSTREAM_ID}.metainfo.xml
          share/man/man6/zaotang.6 share/man/man6/savetool.6)
    if(NOT EXISTS ${prefix}/${f})
        fail("not installed: ${f}")
    endif()
endforeach()
if(NOT IS_SYMLINK ${prefix}/bin/zaotang)
    fail("bin/zaotang is not a link to the game beside its files")
endif()
file(GLOB tests_installed ${prefix}/bin/test_* ${prefix}/lib/zaotang/test_*)
if(tests_installed)
    fail("test programs installed: ${tests_installed}")
endif()

# The icon is a 128 × 128 PNG: signature, then the IHDR width and height.
file(READ ${prefix}/share/icons/hicolor/128x128/apps/zaotang.png head LIMIT 24 HEX)
if(NOT head MATCHES "^89504e470d0a1a0a" OR NOT head MATCHES "0000008000000080$")
    fail("icon is not a 128x128 PNG: ${head}")
endif()

execute_process(COMMAND ${VALIDATE} ${prefix}/share/applications/zaotang.desktop
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    fail("desktop entry does not validate:\n${out}")
endif()

# The software centre's view of the installed tree: the metadata, with the desktop entry and icon it
# names. --no-net: the screenshots are not fetched.
execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net --pedantic ${prefix}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message(STATUS "appstreamcli validate-tree:\n${out}")
if(NOT rc EQUAL 0 OR out MATCHES "(^|\n) *[EW]: ")
    fail("the AppStream metadata does not validate (${rc}):\n${out}")
endif()

# No --data-dir: the save goes to $XDG_DATA_HOME/zaotang; the working directory holds nothing.
set(shot ${WORK}/guanzhu.png)
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/xdg HOME=${WORK}/elsewhere
                        ${prefix}/bin/zaotang --no-guide --open GuanzhuPanel --screenshot ${shot}
                WORKING_DIRECTORY ${WORK}/elsewhere
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    fail("installed game failed (${rc}):\n${out}")
endif()
file(SIZE ${shot} size)
if(size LESS 1000)
    fail("screenshot too small: ${size} bytes")
endif()
if(NOT EXISTS ${WORK}/xdg/zaotang/Save.txt)
    file(GLOB written ${WORK}/xdg/zaotang/*)
    fail("no save in the XDG data folder; it holds: ${written}")
endif()

# The installed savetool reads the save the installed game wrote.
execute_process(COMMAND ${prefix}/bin/savetool dump ${WORK}/xdg/zaotang/Save.txt
                RESULT_VARIABLE rc OUTPUT_VARIABLE json ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT json MATCHES "^[ \n]*{")
    fail("savetool could not read the installed game's save (${rc}): ${err}")
endif()

# Only a failure leaves the installed tree for a look.
file(REMOVE_RECURSE ${WORK})
