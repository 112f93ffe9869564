# Writes the manual page a program prints with --man, compressed as Debian installs manual pages.
#   cmake -DPROGRAM=... -DOUTPUT=page.1.gz -P WriteManPage.cmake
string(REGEX REPLACE "\\.gz$" "" page "${OUTPUT}")
execute_process(COMMAND "${PROGRAM}" --man OUTPUT_FILE "${page}" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${PROGRAM} --man failed: ${failed}")
endif()
# -n: no name or time stamp in the header, so the same page gives the same bytes.
execute_process(COMMAND gzip -9n -c "${page}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "gzip ${page} failed: ${failed}")
endif()
