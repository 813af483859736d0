# Builds the Debian package of this build, checks it, installs it, plays the installed game with a
# fresh data folder, removes it and checks the player's save is still there.
#   -DBUILD=<build dir> -DWORK=<scratch dir> -DSCRIPT=<play script> [-DLINTIAN=<lintian>]
# As root on CI (the CI variable set) and with no zaotang installed, the package goes onto the machine
# with apt-get as a player installs it; elsewhere dpkg installs it into a scratch root of its own.
function(fail)
    message(FATAL_ERROR ${ARGV})
endfunction()
function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        fail("${what} failed (${rc}):\n${out}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/xdg ${WORK}/home)
run("cpack" ${CMAKE_CPACK_COMMAND} --config ${BUILD}/CPackConfig.cmake -B ${WORK}/out)
file(GLOB debs ${WORK}/out/zaotang_*.deb)
list(LENGTH debs n)
if(NOT n EQUAL 1)
    fail("expected one package, got: ${debs}")
endif()
# CPack's staging copy is as large as the installed game: gone before the game is installed again.
file(REMOVE_RECURSE ${WORK}/out/_CPack_Packages)

# What the package holds and needs.
run("dpkg-deb -f" dpkg-deb -f ${debs} Depends Section)
foreach(dep libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libfontconfig1 libcurl4
            fonts-noto-cjk fonts-noto-color-emoji)
    if(NOT out MATCHES "(^|[ ,])${dep}([ ,(]|$)")
        fail("the package does not depend on ${dep}:\n${out}")
    endif()
endforeach()
if(NOT out MATCHES "Section: games")
    fail("the package is not in the games section:\n${out}")
endif()
run("dpkg-deb -c" dpkg-deb -c ${debs})
set(contents "${out}")
foreach(f usr/games/zaotang usr/games/savetool usr/lib/zaotang/zaotang
          usr/share/games/zaotang/StreamingAssets/Excel/data.txt usr/share/games/zaotang/Assets/sprites/tuzi.png
          usr/share/applications/zaotang.desktop usr/share/icons/hicolor/128x128/apps/zaotang.png
          usr/share/metainfo/org.example.zaotang.metainfo.xml usr/share/man/man6/zaotang.6.gz
          usr/share/man/man6/savetool.6.gz usr/share/doc/zaotang/copyright usr/share/doc/zaotang/changelog.gz)
    if(NOT contents MATCHES " \\./${f}( |\n)")
        fail("the package does not hold ${f}")
    endif()
endforeach()
if(contents MATCHES "/test_|/bench_")
    fail("the package holds test programs")
endif()
if(contents MATCHES "\n[-d]......... [^r]" OR contents MATCHES "\n[-dl]......... root/[^r]")
    fail("files in the package are not root's:\n${contents}")
endif()

if(LINTIAN)
    # Errors fail; warnings and notes are for the record (see the output of the test).
    execute_process(COMMAND ${LINTIAN} --fail-on error --display-info ${debs}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    message(STATUS "lintian:\n${out}")
    if(NOT rc EQUAL 0)
        fail("lintian found errors (${rc})")
    endif()
endif()

# Install.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND dpkg-query -W -f=${Status} zaotang OUTPUT_VARIABLE installed ERROR_QUIET)
set(system OFF)
if(uid STREQUAL "0" AND DEFINED ENV{CI} AND NOT installed MATCHES "installed")
    set(system ON)
endif()
if(system)
    set(root "")
    run("apt-get install" ${CMAKE_COMMAND} -E env DEBIAN_FRONTEND=noninteractive
        apt-get install -y -q -o DPkg::Lock::Timeout=120 --no-install-recommends ${debs})
else()
    set(root ${WORK}/root)
    set(dpkg dpkg --root=${root} --log=${WORK}/dpkg.log --force-script-chrootless --force-not-root
             --force-depends)
    file(MAKE_DIRECTORY ${root}/var/lib/dpkg/info ${root}/var/lib/dpkg/updates)
    file(TOUCH ${root}/var/lib/dpkg/status)
    run("dpkg -i into ${root}" ${dpkg} -i ${debs})
endif()
message(STATUS "installed ${debs} into ${root}/")
run("dpkg -L" dpkg-query --admindir=${root}/var/lib/dpkg -L zaotang)
string(REGEX MATCHALL "[^\n]+" owned "${out}")

# Play the installed game from elsewhere, on a fresh data folder.
set(game ${root}/usr/games/zaotang)
set(env ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/xdg HOME=${WORK}/home)
set(save ${WORK}/xdg/zaotang/Save.txt)
run("the installed game's --summary" ${env} ${game} --summary)
if(NOT out MATCHES "save: ${save} \\(new game\\)")
    fail("--summary did not start a new game in the fresh data folder:\n${out}")
endif()
# Started with no display at all, the installed game says so and stops instead of running unseen.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
                        XDG_DATA_HOME=${WORK}/xdg HOME=${WORK}/home ${game}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 60)
if(NOT rc EQUAL 1 OR NOT out MATCHES "no display")
    fail("the installed game without a display: expected exit 1 and a word on it, got ${rc}:\n${out}")
endif()
file(READ ${SCRIPT} header LIMIT 200)
string(REGEX MATCH "^# args:([^\n]*)" _ "${header}")
separate_arguments(args UNIX_COMMAND "${CMAKE_MATCH_1}")
run("the play script ${SCRIPT}" ${env} ${game} --script ${SCRIPT} ${args} --data-dir ${WORK}/xdg/zaotang)
run("the installed game's second --summary" ${env} ${game} --summary)
if(NOT out MATCHES "\\(loaded\\)")
    fail("the second start did not load the save:\n${out}")
endif()
run("the installed savetool" ${root}/usr/games/savetool dump ${save})
if(NOT out MATCHES "^[ \n]*{")
    fail("savetool did not print the save as JSON:\n${out}")
endif()
file(SHA256 ${save} before)

# Remove: every file of the package goes, the player's save stays as it was.
if(system)
    run("apt-get remove" ${CMAKE_COMMAND} -E env DEBIAN_FRONTEND=noninteractive
        apt-get remove -y -q -o DPkg::Lock::Timeout=120 zaotang)
else()
    run("dpkg -r" ${dpkg} -r zaotang)
endif()
foreach(f ${owned})
    if(EXISTS ${root}${f} AND NOT IS_DIRECTORY ${root}${f})
        fail("left after removal: ${root}${f}")
    endif()
endforeach()
if(NOT EXISTS ${save})
    fail("removing the package took the save ${save}")
endif()
file(SHA256 ${save} after)
if(NOT before STREQUAL after)
    fail("removing the package changed the save ${save}")
endif()

# Only a failure leaves its files for a look; a sanitizer build's package is hundreds of megabytes.
file(REMOVE_RECURSE ${WORK})
