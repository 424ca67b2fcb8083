# cmake -DOUT=file.cpp -DFILE=path -DHEADER=dir/name.h -DFUNCTION=name -P embed_file.cmake
# Writes one file as a byte array behind `std::string_view FUNCTION()`.
file(READ ${FILE} hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT} "// Generated at build time; do not edit.\n#include \"${HEADER}\"\n\nnamespace {\nconst unsigned char bytes[] = {${bytes}0};\n}  // namespace\n\nstd::string_view ${FUNCTION}() {\n  return std::string_view(reinterpret_cast<const char*>(bytes), ${size});\n}\n")
