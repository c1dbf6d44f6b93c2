# Thin wrapper: every target installs what is missing, configures and builds first.
PRESET ?= dev
JOBS ?= $(shell nproc)

.PHONY: play test build deps asan release clean

deps:
	scripts/install-deps

build: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j$(JOBS)

# WINDOW=1 plays in a window: mouse, keyboard, sound, F1 debug panel.
play: build
	build/$(PRESET)/parkway play --content content $(if $(filter 1,$(WINDOW)),--window)

test: build
	ctest --preset $(PRESET) --output-on-failure

asan:
	$(MAKE) test PRESET=asan

release:
	$(MAKE) build PRESET=release

clean:
	rm -rf build
