# Thin wrapper: every target installs what is missing, configures and builds first.
PRESET ?= dev
JOBS ?= $(shell nproc)

.PHONY: play test build configure deps asan release clean

deps:
	scripts/install-deps

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j$(JOBS)

# Only the program: the demo needs neither the tests nor the benchmarks (`make test` builds
# those). WINDOW=1 plays in a window: mouse, keyboard, sound, F1 debug panel.
play: configure
	cmake --build --preset $(PRESET) -j$(JOBS) --target parkway
	build/$(PRESET)/parkway play --content content $(if $(filter 1,$(WINDOW)),--window)

test: build
	ctest --preset $(PRESET) --output-on-failure

asan:
	$(MAKE) test PRESET=asan

release:
	$(MAKE) build PRESET=release

clean:
	rm -rf build
