# Front door of the project: `make play` and `make test` set up everything
# they need (packages, configure, build) and then run.
JOBS ?= $(shell nproc)
ARGS ?=
# The suite runs on the debug build: asserts on, and the game logic is light
# enough that optimisation would cost more in build time than it saves.
TEST_PRESET ?= debug

FORMAT_DIRS := src tests bench

.PHONY: all bootstrap build play test bench format format-check clean

all: build

bootstrap:
	@bash scripts/bootstrap

build: bootstrap
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

play: build
	./build/release/brickbreaker $(ARGS)

test: bootstrap
	cmake --preset $(TEST_PRESET)
	cmake --build --preset $(TEST_PRESET) -j $(JOBS)
	ctest --preset $(TEST_PRESET) -j $(JOBS)

# The runtime, level and play benchmarks, then the window's costs under Xvfb.
bench: build
	@test -x build/release/bb_bench || { echo "no benchmarks under bench/"; exit 1; }
	./build/release/bb_bench $(ARGS)
	bash scripts/bench-window build/release

format:
	@bash scripts/bootstrap clang-format
	find $(FORMAT_DIRS) \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 -r clang-format -i

format-check:
	@bash scripts/bootstrap clang-format
	find $(FORMAT_DIRS) \( -name '*.cpp' -o -name '*.h' \) -print0 | \
	  xargs -0 -r clang-format --dry-run -Werror

clean:
	rm -rf build
