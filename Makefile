# Quirefold: `make run` installs what is missing, builds and starts the program;
# `make test` runs every test. See README.md.
JOBS ?= $(shell nproc)
export NODE_PATH := /usr/share/nodejs
NATIVE := build/native
WASM := build/wasm
FUZZ := build/fuzz
# How long `make fuzz` fuzzes each target; `make test` gives each 30 s.
FUZZ_SECONDS ?= 300
FUZZ_TARGETS := $(words $(wildcard tests/fuzz/*_fuzz.cpp))

.PHONY: all build setup run test bench fuzz fuzz-build clean npm-packages install install-only uninstall

all: build

setup:
	@bash scripts/setup

$(NATIVE)/build.ninja: CMakeLists.txt CMakePresets.json
	cmake --preset native >/dev/null

$(WASM)/build.ninja: CMakeLists.txt CMakePresets.json
	cmake --preset wasm >/dev/null

$(FUZZ)/build.ninja: CMakeLists.txt CMakePresets.json
	cmake --preset fuzz >/dev/null

# The page's engine first, then the page (which bundles it), then the native
# program (which compiles the page's files into its asset table).
build: $(NATIVE)/build.ninja $(WASM)/build.ninja npm-packages
	cmake --build $(WASM) -j$(JOBS)
	node web/build.mjs
	cmake --build $(NATIVE) -j$(JOBS)

npm-packages:
	scripts/npm_packages

# Installs under PREFIX (/usr/local unless given), staged under DESTDIR when
# packaging; only a real install brings the desktop's caches up to date.
PREFIX ?= /usr/local
DESTDIR ?=
CACHES = update-mime-database $(PREFIX)/share/mime; \
	gtk-update-icon-cache -q -t $(PREFIX)/share/icons/hicolor; \
	update-desktop-database -q $(PREFIX)/share/applications
install: build
	$(MAKE) install-only

# The same without building first (the tests stage the build they run in).
install-only:
	DESTDIR="$(DESTDIR)" cmake --install $(NATIVE) --prefix "$(PREFIX)"
	@if [ -z "$(DESTDIR)" ]; then $(CACHES) || true; fi

# Removes what install put: the list comes from a staged install of this build.
uninstall:
	@stage=$$(mktemp -d) && DESTDIR="$$stage" cmake --install $(NATIVE) --prefix "$(PREFIX)" >/dev/null && \
	  (cd "$$stage" && find . -type f -o -type l) | sed 's|^\.||' | while read -r f; do \
	    rm -f "$(DESTDIR)$$f" && echo "removed $(DESTDIR)$$f"; done; \
	  rm -rf "$$stage"
	@if [ -z "$(DESTDIR)" ]; then $(CACHES) || true; fi

run: setup build
	@bash scripts/run $(NATIVE)/host/quirefold

# The fuzz targets, instrumented, in their own clang build.
fuzz-build: $(FUZZ)/build.ninja
	cmake --build $(FUZZ) -j$(JOBS)

# Every fuzz target for FUZZ_SECONDS, all at once. New inputs gather in
# $(FUZZ)/tests/fuzz/corpus/, crashes in $(FUZZ)/tests/fuzz/crashes/.
fuzz: fuzz-build
	cmake -DQF_FUZZ_SECONDS=$(FUZZ_SECONDS) -DQF_FUZZ_RUNS=-1 -DQF_FUZZ_SEED=0 -DQF_FUZZ_SKIP= $(FUZZ) >/dev/null
	ctest --test-dir $(FUZZ) -j$(FUZZ_TARGETS) --output-on-failure

# Installs what is missing first, as run does. Benchmarks are built (so they keep
# compiling) but not run by the tests. The fuzz build is built and each fuzz
# target tries 2000 inputs from a fixed seed (at most 30 s), all at once, while
# the other tests run; its log follows theirs.
test: setup build $(FUZZ)/build.ninja
	cmake -DQF_FUZZ_SECONDS=30 -DQF_FUZZ_RUNS=2000 -DQF_FUZZ_SEED=1 -DQF_FUZZ_SKIP= $(FUZZ) >/dev/null
	{ cmake --build $(FUZZ) -j$(JOBS) && ctest --test-dir $(FUZZ) -j$(FUZZ_TARGETS) --output-on-failure; } \
	  >$(FUZZ)/test.log 2>&1 & fuzzing=$$!; \
	cmake --build $(NATIVE) --target benchmarks -j$(JOBS) && \
	ctest --test-dir $(NATIVE) -j$(JOBS) --output-on-failure && \
	npx tsc --noEmit -p web && \
	node tests/web/import_circles.mjs && \
	node --test --test-concurrency=$(JOBS) tests/e2e/; \
	tested=$$?; wait $$fuzzing; fuzzed=$$?; cat $(FUZZ)/test.log; \
	[ $$tested -eq 0 ] && [ $$fuzzed -eq 0 ]

bench: build
	cmake --build $(NATIVE) --target benchmarks -j$(JOBS)
	$(NATIVE)/bench/engine_bench
	$(NATIVE)/bench/manifest_bench
	$(NATIVE)/bench/pdf_bench
	$(NATIVE)/bench/draw_bench
	$(NATIVE)/bench/zine_bench
	$(NATIVE)/bench/photos_bench
	$(NATIVE)/bench/look_bench
	$(NATIVE)/bench/style_bench
	node bench/startup_serve.mjs $(NATIVE)/host/quirefold
	sh bench/startup_window.sh $(NATIVE)/host/quirefold
	node bench/redraw_page.mjs $(NATIVE)/host/quirefold
	node bench/crop_drag.mjs $(NATIVE)/host/quirefold
	node bench/filters_slider.mjs $(NATIVE)/host/quirefold
	node bench/table_wasm.mjs $(NATIVE)/host/quirefold
	node bench/intake_page.mjs $(NATIVE)/host/quirefold
	node bench/match_style_page.mjs $(NATIVE)/host/quirefold
	node bench/store_save.mjs $(NATIVE)/host/quirefold
	node bench/fold_guide_frame.mjs $(NATIVE)/host/quirefold
	node bench/side_by_side.mjs $(NATIVE)/host/quirefold
	node bench/thumbnails_serve.mjs $(NATIVE)/host/quirefold

clean:
	rm -rf build
