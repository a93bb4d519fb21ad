# tarvenil_add_test(<name> LABEL <layer> SOURCES <files...>)
# A QTest suite linked with the core library and the shared fixtures, run by CTest on the
# offscreen platform so no display is needed.
function(tarvenil_add_test name)
    cmake_parse_arguments(T "" "LABEL" "SOURCES" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE tarvenil_test_support tarvenil_core tarvenil_warnings Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        LABELS "${T_LABEL}"
        TIMEOUT 300
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
