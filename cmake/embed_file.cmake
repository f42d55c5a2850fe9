# Writes a C++ source that holds a file's bytes, for a program that carries the file inside:
#   cmake -DINPUT=FILE -DOUTPUT=SOURCE.cpp -DNAME=kName -P embed_file.cmake
# The source defines `const unsigned char kName[]` and `const std::size_t kNameSize`.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# Sixteen bytes a line.
set(lines "")
foreach(start RANGE 0 ${digits} 32)
  string(SUBSTRING "${hex}" ${start} 32 line)
  if(line STREQUAL "")
    break()
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " line "${line}")
  string(STRIP "${line}" line)
  string(APPEND lines "    ${line}\n")
endforeach()
file(WRITE "${OUTPUT}.new" "// Made from ${INPUT} by cmake/embed_file.cmake.
#include <cstddef>

extern const unsigned char ${NAME}[] = {
${lines}};
extern const std::size_t ${NAME}Size = ${size};
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
