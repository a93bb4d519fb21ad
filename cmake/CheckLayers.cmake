# cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake
#
# Every layer folder may include only itself and the layers its library links, directly or
# through them, as its CMakeLists.txt says (target_link_libraries(tarvenil_<layer> PUBLIC ...)).
# Fails, naming each file and include, when one runs up a layer or across to one it does not
# link.
cmake_minimum_required(VERSION 3.25)
set(layers db ui report registers utilities entries accounts app)

foreach(layer IN LISTS layers)
    file(READ "${SOURCE_DIR}/${layer}/CMakeLists.txt" text)
    string(REGEX MATCH "target_link_libraries\\(tarvenil_${layer} PUBLIC([^)]*)\\)" _ "${text}")
    string(REGEX REPLACE "(PRIVATE|INTERFACE).*" "" public "${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "tarvenil_([a-z]+)" linked "${public}")
    list(TRANSFORM linked REPLACE "tarvenil_" "")
    set(links_${layer} ${linked})
endforeach()

# What a layer may use: itself and everything below what it links.
function(reach layer out)
    set(seen ${layer})
    set(todo ${links_${layer}})
    while(todo)
        list(POP_FRONT todo next)
        if(NOT next IN_LIST seen)
            list(APPEND seen ${next})
            list(APPEND todo ${links_${next}})
        endif()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

set(faults "")
foreach(layer IN LISTS layers)
    reach(${layer} allowed)
    file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
         "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
    foreach(source IN LISTS sources)
        file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z]+/")
        foreach(line IN LISTS includes)
            string(REGEX MATCH "\"([a-z]+)/[^\"]*\"" header "${line}")
            set(used ${CMAKE_MATCH_1})
            if(used IN_LIST layers AND NOT used IN_LIST allowed)
                list(JOIN allowed ", " nomes)
                string(APPEND faults "  ${source}: ${header} (${layer} may use ${nomes})\n")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "Includes that leave their layer:\n${faults}")
endif()
message(STATUS "Every include stays in its layer or a layer below it.")
