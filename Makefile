# Front door of the project: `make play` and `make test` set up everything
# they need (packages, configure, build) and then run.
JOBS ?= $(shell nproc)
ARGS ?=
# The suite runs on the debug build: asserts on, and the game logic is light
# enough that optimisation would cost more in build time than it saves.
TEST_PRESET ?= debug
# The game alone, optimised (`clang-release`: the same built with clang).
RELEASE_PRESET ?= release

FORMAT_DIRS := src tests bench fuzz tools
# `make fuzz`: seconds to fuzz the level reader for (0: until stopped).
FUZZ_SECONDS ?= 120

.PHONY: all bootstrap bootstrap-test build play test test-web web web-icon-painter serve-web web-browser-kit test-web-browser measure-web bench fuzz package format format-check clean

all: build

# The packages the game needs; the test kit's on top of them.
bootstrap:
	@bash scripts/bootstrap

bootstrap-test:
	@bash scripts/bootstrap --test

# The game alone (no tests, no benchmarks: BUILD_TESTING is off).
build: bootstrap
	cmake --preset $(RELEASE_PRESET)
	cmake --build --preset $(RELEASE_PRESET) -j $(JOBS)

play: build
	./build/$(RELEASE_PRESET)/brickbreaker $(ARGS)

test: bootstrap-test
	cmake --preset $(TEST_PRESET)
	cmake --build --preset $(TEST_PRESET) -j $(JOBS)
	ctest --preset $(TEST_PRESET) -j $(JOBS)

# The unit suite (less what needs SDL or a window) built to WebAssembly and
# run under node, so that what the browser runs keeps building and passing.
# Its tools are the test kit's alone: `make play` does not install them.
# npm comes with some builds of nodejs and conflicts with Debian's npm there.
WEB_TEST_PACKAGES := emscripten nodejs googletest libstb-dev $(shell command -v npm >/dev/null || echo npm)
test-web: bootstrap
	@bash scripts/bootstrap $(WEB_TEST_PACKAGES)
	NODE_PATH=/usr/share/nodejs cmake --preset web-test
	NODE_PATH=/usr/share/nodejs cmake --build --preset web-test -j $(JOBS)
	# A real browser's notification and service-worker paths can stall once on a
	# loaded machine: a failed browser test runs once more before it counts.
	ctest --preset web-test --repeat until-pass:2

# The game for a phone's browser: build/web/ holds the page and the module
# (brickbreaker.js, .wasm, and .data with the levels and scenes). Its
# tools come from Debian and npm only, as the node suite's do; its icons
# are painted by the native paint_icon (web-icon-painter, below).
WEB_PACKAGES := emscripten nodejs fonttools $(shell command -v npm >/dev/null || echo npm)
web: web-icon-painter
	@bash scripts/bootstrap $(WEB_PACKAGES)
	NODE_PATH=/usr/share/nodejs cmake --preset web -DBB_PAINT_ICON=$(CURDIR)/build/$(RELEASE_PRESET)/paint_icon
	NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)

# The native icon painter the web build runs: the web app's icons are
# painted by the game's own art code, as the desktop's are.
web-icon-painter: bootstrap
	cmake --preset $(RELEASE_PRESET)
	cmake --build --preset $(RELEASE_PRESET) -j $(JOBS) --target paint_icon

# build/web/ on http://localhost:8080/ (PORT=N for another), as a host
# would serve it; a phone on the same network reaches it through an HTTPS
# tunnel or proxy (a service worker needs HTTPS away from localhost).
PORT ?= 8080
serve-web: web
	node web/serve.mjs build/web $(PORT)

# The page in Debian's Chromium, headless, driven by npm's playwright-core
# (pinned in tests/browser/; no browser is downloaded): phone shapes, the
# turn card, level 1 by script and touch, the store over a reload and a
# killed browser, a second tab, offline play and an update. Screenshots go
# to build/web/browser-shots/ (SHOTS=DIR for another folder).
BROWSER_TEST_PACKAGES := chromium xvfb xauth $(shell command -v npm >/dev/null || echo npm)
SHOTS ?=
web-browser-kit: web
	@bash scripts/bootstrap $(BROWSER_TEST_PACKAGES)
	NODE_PATH=/usr/share/nodejs cmake --preset web -DBB_BROWSER_TESTS=ON $(if $(SHOTS),-DBB_BROWSER_SHOTS=$(abspath $(SHOTS)))

test-web-browser: web-browser-kit
	ctest --test-dir build/web -R '^browser\.' --output-on-failure -j 2 --repeat until-pass:2

# The web build's figures (not a test): size gzip'd, first frame from a
# cold cache, frame time and main-thread CPU in play, frames per second at
# 412x915 x3 under a 4x CPU throttle, and the desktop window's --stats of
# the same play beside them (under Xvfb).
measure-web: web-browser-kit build
	BB_SITE=build/web BB_NODE_MODULES=build/web/browser-npm/node_modules \
	  BB_DESKTOP=build/$(RELEASE_PRESET)/brickbreaker node tests/browser/measure.mjs

# The Debian package of the release build, with the metadata's screenshots
# taken and the package checked by lintian as Debian checks its own:
# build/release/brickbreaker_VERSION_ARCH.deb (install it with:
# sudo apt-get install ./build/release/brickbreaker_*.deb).
package: build
	@bash scripts/bootstrap dpkg-dev file lintian
	cmake --build --preset $(RELEASE_PRESET) --target screenshots package
	lintian --pedantic --fail-on error,warning build/$(RELEASE_PRESET)/brickbreaker_*.deb

# `make bench`: runs and seconds per run of the side-by-side with LBreakout2.
PEER_RUNS ?= 3
PEER_SECONDS ?= 8

# The runtime, level and play benchmarks, the window's costs under Xvfb,
# then the window beside LBreakout2 as ratios with the frame pacing over a
# minute of bot play and the goals (when LBreakout2 is installed; else the
# pacing alone). (The `bench` preset: the release build with BUILD_TESTING
# on, in build/bench.)
bench: bootstrap-test
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	@test -x build/bench/bb_bench || { echo "no benchmarks under bench/"; exit 1; }
	./build/bench/bb_bench $(ARGS)
	bash scripts/bench-window build/bench
	@if [ -x /usr/games/lbreakout2 ]; then \
	  bash scripts/compare-peer build/bench $(PEER_RUNS) $(PEER_SECONDS); \
	else \
	  echo; echo "== Beside LBreakout2: not measured, LBreakout2 is not installed" \
	    "(install it with: scripts/bootstrap lbreakout2)"; \
	  echo; bash scripts/bench-pacing build/bench; \
	fi

# The level parser and field builder under libFuzzer (clang, ASan + UBSan),
# seeded with the shipped levels and the saved inputs; new inputs it finds
# go to build/fuzz/corpus, a crash to build/fuzz/crash-*. Copy an input
# worth keeping into fuzz/corpus: the suite replays that folder.
fuzz:
	@bash scripts/bootstrap clang libclang-rt-14-dev
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p build/fuzz/corpus
	./build/fuzz/bb_level_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	  -dict=fuzz/level.dict -artifact_prefix=build/fuzz/ $(ARGS) \
	  build/fuzz/corpus fuzz/corpus Levels

format:
	@bash scripts/bootstrap clang-format
	find $(FORMAT_DIRS) \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 -r clang-format -i

format-check:
	@bash scripts/bootstrap clang-format
	find $(FORMAT_DIRS) \( -name '*.cpp' -o -name '*.h' \) -print0 | \
	  xargs -0 -r clang-format --dry-run -Werror

clean:
	rm -rf build
