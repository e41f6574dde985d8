# Thin wrapper around CMake and CTest.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build test demo medium screenshots clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: build
	scripts/demo.sh $(BUILD)

# Pictures of the main window under Xvfb, in build/screenshots/.
screenshots: build
	xvfb-run -a -s "-screen 0 1920x1080x24" $(BUILD)/bin/kxt_screens $(BUILD)/screenshots $(BUILD)/medium/PicWzrt

# The installation medium alone, in build/medium/ (the build makes it as well).
medium: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target medium

clean:
	rm -rf $(BUILD)
