# Turns one .glsl file into a header that holds its text as a string_view.
# Invoked as: cmake -DIN=<file.glsl> -DOUT=<header.h> -DNAME=<identifier> -P EmbedGlsl.cmake
file(READ "${IN}" text)
string(FIND "${text}" ")GLSL\"" clash)
if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${IN} contains the raw-string terminator")
endif()
file(WRITE "${OUT}.tmp"
    "// Generated from ${IN}; edit the .glsl file instead.\n#pragma once\n#include <string_view>\n"
    "namespace glsl {\ninline constexpr std::string_view ${NAME} = R\"GLSL(${text})GLSL\";\n}\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
