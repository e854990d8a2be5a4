# kelvra_sources(<variable> <folder>...)
#
# The C++ files that lie directly in the folders, which are relative to the calling CMakeLists.txt.
function(kelvra_sources variable)
    set(sources)
    foreach(folder IN LISTS ARGN)
        file(GLOB found CONFIGURE_DEPENDS "${folder}/*.cpp" "${folder}/*.h")
        list(APPEND sources ${found})
    endforeach()
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# kelvra_library(<name> [QT] FOLDERS <folder>... [PUBLIC <library>...] [PRIVATE <library>...])
#
# A static library of the folders' files. Headers are included by their path from the project's root, yet the root is
# on nobody's include path: a library reaches its own layer through a link in the build folder, and other layers only
# by depending on them. An include that points up the layers therefore fails to compile.
function(kelvra_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "QT" "" "FOLDERS;PUBLIC;PRIVATE")
    kelvra_sources(sources ${arg_FOLDERS})
    if(NOT sources MATCHES "\\.cpp")
        file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/empty.cpp" CONTENT "")
        list(APPEND sources "${PROJECT_BINARY_DIR}/empty.cpp")
    endif()
    add_library(${name} STATIC ${sources})
    set_target_properties(${name} PROPERTIES AUTOMOC ${arg_QT})
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})

    file(RELATIVE_PATH path "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REGEX MATCH "^[^/]+" layer "${path}")
    set(includes "${PROJECT_BINARY_DIR}/layers/${layer}")
    file(MAKE_DIRECTORY "${includes}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${layer}" "${includes}/${layer}" SYMBOLIC)
    target_include_directories(${name} PUBLIC "${includes}")
endfunction()
