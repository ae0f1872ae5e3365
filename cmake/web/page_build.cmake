# Compiler settings of the game's browser build (the web preset).
# The game throws and catches where a file or an option is bad (the
# command line's parser, the settings' reader): emscripten's C++ exceptions
# are off unless asked for, at compile and link time alike.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The compositor's rows in WASM SIMD (every browser of the last years has
# it); the same bits as the scalar reference, which the suite checks.
add_compile_options(-msimd128)
# The compositor's copies (the layer into the frame, row by row) as wasm's
# own memory.copy: this emscripten's memcpy hands every copy of 512 bytes
# or more to JavaScript, one call out of the module per row. Only there:
# the linker takes thread-local storage beside bulk memory only with
# atomics, which the page has not.
set_source_files_properties(src/platform/compositor/draw.cpp PROPERTIES COMPILE_OPTIONS -mbulk-memory)
# The code that differs between the page and the node suite's build (both
# are emscripten's) asks for this.
add_compile_definitions(BB_WEB_PAGE)
# This emscripten's C++ library has coroutines only as
# <experimental/coroutine> (engine/coroutine.h takes it there), which its
# compiler calls deprecated in every file that awaits.
add_compile_options(-Wno-deprecated-experimental-coroutine)
