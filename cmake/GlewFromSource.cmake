# GLEW compiled into the plugin from its source (the distribution's source package, which
# scripts/build-windows.sh fetches into the build folder), for targets where no GLEW library of the
# distribution exists. Defines GLEW::GLEW, a static library of glew.c.
set(PULSETRAIL_GLEW_SOURCE_DIR "" CACHE PATH "The unpacked GLEW source (holding src/glew.c)")
if(NOT EXISTS "${PULSETRAIL_GLEW_SOURCE_DIR}/src/glew.c")
    message(FATAL_ERROR "No GLEW source in PULSETRAIL_GLEW_SOURCE_DIR "
                        "('${PULSETRAIL_GLEW_SOURCE_DIR}'); scripts/build-windows.sh fetches it")
endif()

enable_language(C)
add_library(pulsetrail_glew STATIC ${PULSETRAIL_GLEW_SOURCE_DIR}/src/glew.c)
target_include_directories(pulsetrail_glew SYSTEM PUBLIC ${PULSETRAIL_GLEW_SOURCE_DIR}/include)
# GLEW_STATIC: no import decoration; GLEW_NO_GLU: nothing here uses GLU.
target_compile_definitions(pulsetrail_glew PUBLIC GLEW_STATIC GLEW_NO_GLU)
target_link_libraries(pulsetrail_glew PUBLIC OpenGL::GL)
# Third-party code: built as its authors ship it, without our warning flags.
target_compile_options(pulsetrail_glew PRIVATE -w)
add_library(GLEW::GLEW ALIAS pulsetrail_glew)
