# Compiler and linker settings of the node build of the suite.
# The suite throws and catches (bad files, bad options): emscripten's C++
# exceptions are off unless asked for, at compile and link time alike.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# node with the real file system (tests make folders and files, read the
# source tree's levels), and memory that grows as a long test needs.
add_link_options(-sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
# Node only, the module read from disk and compiled at once: this
# emscripten's loader would otherwise try node 18's fetch() on a file path.
add_link_options(-sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
add_link_options("--pre-js=${CMAKE_SOURCE_DIR}/cmake/web/node_environment.js")
# This emscripten's C++ library has coroutines only as
# <experimental/coroutine> (engine/coroutine.h takes it there), which its
# compiler calls deprecated in every file that awaits.
add_compile_options(-Wno-deprecated-experimental-coroutine)
