# Thin wrapper around CMake and CTest.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

SANITIZED ?= $(BUILD)-sanitized
FUZZ_SECONDS ?= 60

.PHONY: all deps deps-demo deps-windows build test test-sanitized demo medium package screenshots fuzz soak format clean \
	windows test-windows

all: build

deps:
	@scripts/install-deps.sh

# What the demo needs and nothing more: no test tools.
deps-demo:
	@scripts/install-deps.sh demo

deps-windows:
	@scripts/install-deps.sh windows

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The whole suite, then again built with AddressSanitizer and UndefinedBehaviorSanitizer
# (which is configured while the first build compiles, and compiles while its tests wait).
test: deps $(BUILD)/build.ninja
	scripts/test-suite.sh $(BUILD) $(SANITIZED) $(JOBS) $(CMAKE_FLAGS)

test-sanitized: deps
	scripts/test-suite.sh --sanitized-only $(BUILD) $(SANITIZED) $(JOBS) $(CMAKE_FLAGS)

# Only what the demo runs: the medium (the program and Setup), the virtual device and the
# screenshot tool; the tests and benchmarks are built by `make build` and `make test`.
demo: deps-demo $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target medium DeviceSim kxt_screenshot
	scripts/demo.sh $(BUILD)

# Pictures of the windows in build/screenshots/, on a desktop with a window manager: a light
# 1920 x 1080 one, dark/ a dark one, and on 1280 x 1024 at scale factors 1.5 (scale1.5/) and
# 2 (scale2/); then under a headless Wayland compositor (wayland/).
screenshots: build
	scripts/on-desktop.sh 1920x1080 light $(BUILD)/bin/kxt_screens $(BUILD)/screenshots $(BUILD)/medium/PicWzrt
	scripts/on-desktop.sh 1920x1080 dark $(BUILD)/bin/kxt_screens $(BUILD)/screenshots/dark $(BUILD)/medium/PicWzrt
	QT_SCALE_FACTOR=1.5 scripts/on-desktop.sh 1280x1024 light \
		$(BUILD)/bin/kxt_screens $(BUILD)/screenshots/scale1.5 $(BUILD)/medium/PicWzrt
	QT_SCALE_FACTOR=2 scripts/on-desktop.sh 1280x1024 dark \
		$(BUILD)/bin/kxt_screens $(BUILD)/screenshots/scale2 $(BUILD)/medium/PicWzrt
	scripts/on-wayland.sh $(BUILD)/bin/kxt_screens $(BUILD)/screenshots/wayland $(BUILD)/medium/PicWzrt

# The installation medium alone, in build/medium/ (the build makes it as well).
medium: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target medium

# The Windows build in build-windows/: KXT GENER.exe, Setup.exe and kxt-play.exe, the medium
# with everything its programs need beside them (build-windows/medium/), the medium as a zip
# and the installer (build-windows/KXT-Generator-<version>-Setup.exe). The first run builds Qt
# Base for Windows from Debian's source into ~/.cache/kxt-generator (about 14 minutes on two
# cores); later runs take it from there.
WINDOWS_BUILD ?= build-windows
windows: deps-windows $(BUILD)/build.ninja
	scripts/windows-build.sh $(BUILD) $(WINDOWS_BUILD) $(JOBS)

# The Windows tests under Wine, in a fresh prefix: the tests built for Windows, the serial
# link from Windows to the virtual device, and the installer end to end.
test-windows: windows
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS)

# The Debian package, in build-package/, and lintian's verdict on it: an error fails. A build
# of its own holds only what the package ships: no tests, no benchmarks.
PACKAGE_BUILD ?= $(BUILD)-package
package: deps
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DKXT_BUILD_TESTS=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target kxt_shipped
	cd $(PACKAGE_BUILD) && cpack -G DEB
	lintian --fail-on error --display-info $$(ls -t $(PACKAGE_BUILD)/kxt-generator_*.deb | head -n 1)

# Each fuzz target for FUZZ_SECONDS seconds with libFuzzer (clang), built in build-fuzz/.
fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) fuzz/run.sh build-fuzz

# The quick-hands test long: SOAK_SEEDS sessions per firmware mode, each SOAK_SECONDS of random
# clicks, in the suite's environment; the figures (sessions, clicks, commands, runs, leavings,
# invariant failures) come last. QtTest's watchdog, which counts all sessions as one test
# function, gets time for all of them.
SOAK_SECONDS ?= 20
SOAK_SEEDS ?= 30
soak: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target test_quick_hands kxt_pictures
	cd $(BUILD)/tests && env LC_ALL=C.UTF-8 LANG=C.UTF-8 ZRT_TIME_SCALE=0.05 \
		KXT_PICTURES=$(abspath $(BUILD))/medium/PicWzrt \
		QT_QPA_PLATFORM=offscreen:configfile=$(CURDIR)/tests/support/screens/desktop.json \
		DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent \
		KXT_SOAK_SECONDS=$(SOAK_SECONDS) KXT_SOAK_SEEDS=$(SOAK_SEEDS) \
		QTEST_FUNCTION_TIMEOUT=$$(( $(SOAK_SEEDS) * 2 * ($(SOAK_SECONDS) + 300) * 1000 )) \
		./test_quick_hands -silent

# Every C++ file as .clang-format has it; the tests check that nothing differs.
format:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

clean:
	rm -rf $(BUILD) $(SANITIZED) $(PACKAGE_BUILD) build-fuzz $(WINDOWS_BUILD)
