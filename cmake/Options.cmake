# Compiler settings shared by every target of the project (not by GoogleTest).
add_library(kestrin_options INTERFACE)
target_compile_options(kestrin_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference -Wformat=2
  -Werror)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Narrow literals are compiled to GBK: "1日内资金" is already the byte string
  # the tables hold. GB18030 is GBK's superset with the same two-byte codes; it
  # also accepts the few non-GBK characters of the standard headers.
  target_compile_options(kestrin_options INTERFACE
    -finput-charset=UTF-8 -fexec-charset=GB18030)
  target_compile_definitions(kestrin_options INTERFACE KESTRIN_GBK_LITERALS=1)
  if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 reports -Wrestrict on plain std::string assignments (GCC bug 105329).
    target_compile_options(kestrin_options INTERFACE -Wno-restrict)
  endif()
  if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 14)
    # Before GCC 14, a designated initialiser that leaves members to their
    # defaults is reported as missing them.
    target_compile_options(kestrin_options INTERFACE -Wno-missing-field-initializers)
  endif()
endif()

if(WIN32)
  target_compile_definitions(kestrin_options INTERFACE
    _WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
endif()

# The sanitizer and fuzz builds check the cheap preconditions the headers
# state (assert), whatever the build type says.
if(KESTRIN_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(kestrin_options INTERFACE ${_san} -UNDEBUG)
  target_link_options(kestrin_options INTERFACE ${_san})
endif()

if(KESTRIN_FUZZ)
  target_compile_options(kestrin_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                   -UNDEBUG)
  target_link_options(kestrin_options INTERFACE -fsanitize=address,undefined)
endif()
