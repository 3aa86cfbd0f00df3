# Makes the person segmentation model the renderer and the frei0r filter carry: checks the .tflite
# against its known sha256, converts it to ONNX and writes a source file that holds the ONNX bytes.
# Invoked as: cmake -DPYTHON=<python> -DCONVERTER=<tflite_to_onnx.py> -DIN=<model.tflite>
#                   -DSHA256=<hex> -DONNX=<model.onnx> -DOUT=<source.cpp> -P PersonModel.cmake
file(SHA256 "${IN}" actual)
if(NOT actual STREQUAL SHA256)
    message(FATAL_ERROR "${IN} has sha256 ${actual}, not the expected ${SHA256}")
endif()
get_filename_component(folder "${ONNX}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
execute_process(COMMAND "${PYTHON}" "${CONVERTER}" "${IN}" "${ONNX}" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "converting ${IN} failed")
endif()
file(READ "${ONNX}" bytes HEX)
string(REGEX REPLACE "(..)" "0x\\1," bytes "${bytes}")
string(REGEX REPLACE "(([^,]*,){24})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUT}.tmp"
    "// Generated from ${IN} by PersonModel.cmake.\n#include \"runner/matte/PersonModel.h\"\n"
    "namespace runner {\nnamespace {\nconst unsigned char kModel[] = {\n${bytes}};\n}\n"
    "std::span<const unsigned char> personModel() { return kModel; }\n}\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
