# Programs built on the toolkit reach User32, GDI, GDI+, Shell32 and Comdlg32
# through the bound function table only, so their import tables name
# Kernel32 and the C runtime alone; each carries a manifest for the common
# controls of version 6 (the toolkit's own, or the program's). Release builds
# ship stripped. Each program gets tests that say so.
function(orvo_add_program target)
    add_executable(${target} WIN32 ${ARGN})
    target_link_libraries(${target} PRIVATE orvo::orvo)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    target_link_options(${target} PRIVATE $<$<CONFIG:Release>:-s>)
    if(BUILD_TESTING)
        add_test(NAME imports.${target}
                 COMMAND ${PROJECT_SOURCE_DIR}/tests/check_imports.sh $<TARGET_FILE:${target}>)
        add_test(NAME manifest.${target}
                 COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/check_manifest.py $<TARGET_FILE:${target}>)
        if(CMAKE_BUILD_TYPE STREQUAL "Release")
            add_test(NAME stripped.${target}
                     COMMAND ${PROJECT_SOURCE_DIR}/tests/check_stripped.sh $<TARGET_FILE:${target}>)
        endif()
    endif()
endfunction()
