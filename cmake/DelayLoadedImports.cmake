# System libraries the Windows program needs only after its window is up (the common dialogs,
# the shell, OLE, WinINet) are imported on first call instead of at start: the loader then maps
# none of them, or what they pull in, before the first paint. mingw-w64 ships no delay-import
# libraries, so one is made from its ordinary import library: the exported names are read from
# it and dlltool writes the delay-import library (its helper, __delayLoadHelper2, is in
# mingw-w64's libmingwex).
#
#   orvanel_delay_loaded_import(<library> <dll>)
#
# defines the link target orvanel::delayed_<library> (say orvanel::delayed_ole32 for ole32.dll),
# to be linked wherever the plain <library> would be. Every target of the program must link the
# same form: the first archive on the link line that defines a symbol wins.
function(orvanel_delay_loaded_import library dll)
    set(target orvanel::delayed_${library})
    if(TARGET ${target})
        return()
    endif()
    find_library(import_${library} NAMES lib${library}.a REQUIRED NO_CMAKE_PATH
                 NO_CMAKE_ENVIRONMENT_PATH)
    set(folder ${CMAKE_BINARY_DIR}/delay_loaded)
    set(definitions ${folder}/${library}.def)
    set(archive ${folder}/lib${library}_delayed.a)
    file(MAKE_DIRECTORY ${folder})
    execute_process(COMMAND ${CMAKE_NM} --defined-only -g ${import_${library}}
                    OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    # Each function has an import-address entry "__imp_<name>" (an "I" symbol); the library's
    # own bookkeeping symbols have other names.
    string(REGEX MATCHALL "[0-9a-f]+ I __imp_[^\n]+" entries "${symbols}")
    set(exports "")
    foreach(entry IN LISTS entries)
        string(REGEX REPLACE "^[0-9a-f]+ I __imp_" "" name "${entry}")
        string(APPEND exports "    ${name}\n")
    endforeach()
    if(exports STREQUAL "")
        message(FATAL_ERROR "no exports found in ${import_${library}}")
    endif()
    file(CONFIGURE OUTPUT ${definitions} CONTENT "LIBRARY ${dll}\nEXPORTS\n${exports}" @ONLY)
    execute_process(COMMAND ${CMAKE_DLLTOOL} --input-def ${definitions} --dllname ${dll}
                            --output-delaylib ${archive}
                    COMMAND_ERROR_IS_FATAL ANY)
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    target_link_libraries(${target} INTERFACE ${archive})
endfunction()
