# Quirefold: `make run` installs what is missing, builds and starts the program;
# `make test` runs every test. See README.md.
JOBS ?= $(shell nproc)
export NODE_PATH := /usr/share/nodejs
NATIVE := build/native
WASM := build/wasm

.PHONY: all build setup run test bench clean

all: build

setup:
	@bash scripts/setup

$(NATIVE)/build.ninja: CMakeLists.txt CMakePresets.json
	cmake --preset native >/dev/null

$(WASM)/build.ninja: CMakeLists.txt CMakePresets.json
	cmake --preset wasm >/dev/null

# The page's engine first, then the page (which bundles it), then the native
# program (which compiles the page's files into its asset table).
build: $(NATIVE)/build.ninja $(WASM)/build.ninja node_modules/.package-lock.json
	cmake --build $(WASM) -j$(JOBS)
	node web/build.mjs
	cmake --build $(NATIVE) -j$(JOBS)

node_modules/.package-lock.json: package-lock.json
	npm ci --no-audit --no-fund

run: setup build
	@bash scripts/run $(NATIVE)/host/quirefold

# Installs what is missing first, as run does. Benchmarks are built (so they keep
# compiling) but not run by the tests.
test: setup build
	cmake --build $(NATIVE) --target benchmarks -j$(JOBS)
	ctest --test-dir $(NATIVE) -j$(JOBS) --output-on-failure
	npx tsc --noEmit -p web
	node tests/web/import_circles.mjs
	node --test --test-concurrency=$(JOBS) tests/e2e/

bench: build
	cmake --build $(NATIVE) --target benchmarks -j$(JOBS)
	$(NATIVE)/bench/engine_bench
	$(NATIVE)/bench/manifest_bench
	$(NATIVE)/bench/pdf_bench
	$(NATIVE)/bench/draw_bench
	$(NATIVE)/bench/zine_bench
	node bench/startup_serve.mjs $(NATIVE)/host/quirefold
	sh bench/startup_window.sh $(NATIVE)/host/quirefold
	node bench/redraw_page.mjs $(NATIVE)/host/quirefold
	node bench/crop_drag.mjs $(NATIVE)/host/quirefold
	node bench/intake_page.mjs $(NATIVE)/host/quirefold
	node bench/store_save.mjs $(NATIVE)/host/quirefold

clean:
	rm -rf build
