# Makes a manual page from a program's --help and --version with help2man:
#   cmake -DHELP2MAN=... -DPROGRAM=... -DSUMMARY=... -DINCLUDE=FILE.h2m
#         [-DCOMMANDS=ON] -DOUTPUT=PAGE.1 -P manpage.cmake
# writes PAGE.1 and PAGE.1.gz, the one to install.
# With COMMANDS the page also gets a section holding each command's own
# --help, the commands taken from the lines under "Commands:" of --help.

foreach(required HELP2MAN PROGRAM SUMMARY INCLUDE OUTPUT)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "manpage.cmake: ${required} is not set")
    endif()
endforeach()

# Roff text shown as it is: backslashes and minus signs kept, no line taken
# for a request.
function(as_roff_text text out)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REPLACE "\n." "\n\\&." text "${text}")
    string(REPLACE "\n'" "\n\\&'" text "${text}")
    string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(include_file "${OUTPUT}.h2m")
file(READ "${INCLUDE}" extra)
if(COMMANDS)
    execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE usage RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} --help failed (${rc})")
    endif()
    string(REGEX REPLACE "^.*\nCommands:\n" "" listing "${usage}")
    string(REGEX REPLACE "\n\n.*$" "" listing "${listing}")
    string(REGEX MATCHALL "(^|\n)  [a-z][a-z0-9-]*" names "${listing}")
    if(NOT names)
        message(FATAL_ERROR "no commands under \"Commands:\" in ${PROGRAM} --help")
    endif()
    string(APPEND extra "\n[COMMANDS]\n")
    foreach(name IN LISTS names)
        string(STRIP "${name}" name)
        execute_process(COMMAND "${PROGRAM}" ${name} --help OUTPUT_VARIABLE help
                        RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "${PROGRAM} ${name} --help failed (${rc})")
        endif()
        as_roff_text("${help}" help)
        string(APPEND extra ".SS ${name}\n.nf\n${help}.fi\n")
    endforeach()
endif()
file(WRITE "${include_file}" "${extra}")

execute_process(
    COMMAND "${HELP2MAN}" --no-info --locale=C.UTF-8 "--name=${SUMMARY}"
            "--include=${include_file}" "--output=${OUTPUT}.new" "${PROGRAM}"
    RESULT_VARIABLE rc ERROR_VARIABLE errors)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "help2man failed for ${PROGRAM}: ${errors}")
endif()
# The page holds Russian text: man's preprocessor reads this line.
file(READ "${OUTPUT}.new" page)
file(WRITE "${OUTPUT}" ".\\\" -*- coding: UTF-8 -*-\n${page}")
file(REMOVE "${OUTPUT}.new")
file(ARCHIVE_CREATE OUTPUT "${OUTPUT}.gz" PATHS "${OUTPUT}" FORMAT raw COMPRESSION GZip)
