# SPDX-License-Identifier: MIT
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
# Fails a run that leaves anything it started running.
NO_LEFTOVERS = $(CURDIR)/scripts/no-leftovers.sh
# Every build takes the same number of jobs, the scripted Windows ones too.
export JOBS

.PHONY: all deps configure build run test clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the program and its cues, so that the window opens without waiting
# for the tests to build.
run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target tambrisk default_cues
	$(BUILD_DIR)/tambrisk

# The tests' tools are installed first, as ./test.sh does.
test: build
	@scripts/install-deps.sh test
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen "$(NO_LEFTOVERS)" ctest --output-on-failure -j $(JOBS)

# The tests that draw text (ctest's label fonts) with Debian's Noto faces
# installed, as desktops bring them: every script face for KDE Plasma, the
# core set on many GNOME machines. Each runs twice, with the machine's faces
# and with only those of a fresh machine.
.PHONY: test-fonts
test-fonts: build
	@scripts/install-deps.sh test fonts
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen "$(NO_LEFTOVERS)" ctest --output-on-failure -j $(JOBS) -L fonts

# The program under the real Orca screen reader, whose packages it installs
# first; what Orca says is checked from its debug log.
.PHONY: test-orca
test-orca: build
	"$(NO_LEFTOVERS)" tests/system/tst_orca.sh $(BUILD_DIR)/tambrisk

# The window under the window managers of the common desktops (openbox,
# xfwm4, mutter, KWin), each on Xvfb, under a headless GNOME Shell and KWin
# on Wayland and under sway on its headless backend; then on a laptop's screen with a projector beside it, two
# outputs of Xorg's dummy driver, under xfwm4, openbox and KWin. Installs
# them first. DESKTOP_PRESSES sets how many times F4 goes in and out under
# each (default 6).
DESKTOP_PRESSES ?= 6
.PHONY: test-desktops
test-desktops: build
	"$(NO_LEFTOVERS)" tests/system/tst_desktops.sh $(BUILD_DIR)/tambrisk $(DESKTOP_PRESSES)
	"$(NO_LEFTOVERS)" tests/system/tst_projector.sh $(BUILD_DIR)/tambrisk

# The suite on a fresh Debian 13 root made under $(BUILD_DIR)/debian13 (its
# .debs kept there for the next run): ./test.sh as an unprivileged user, the
# package test and the desktop test's Wayland rows. Needs root or sudo.
.PHONY: test-debian13
test-debian13:
	"$(NO_LEFTOVERS)" scripts/test-debian13.sh $(BUILD_DIR)

# The Debian package, written into $(BUILD_DIR).
.PHONY: package
package: build
	@scripts/install-deps.sh package
	cmake --build $(BUILD_DIR) --target package

# The benchmarks, built in Release in their own folder; the figures are
# printed and written to $(BUILD_DIR)/bench.json, and the printed run is kept
# in $(BUILD_DIR)/bench-run.txt (through bash: sh has no pipefail, and a
# failed run must still fail). BENCH_LONG=1 runs longer.
BENCH_BUILD_DIR ?= build-bench
.PHONY: bench
bench:
	@scripts/install-deps.sh bench
	cmake -S . -B $(BENCH_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DTAMBRISK_BUILD_BENCH=ON
	cmake --build $(BENCH_BUILD_DIR) -j $(JOBS) --target tambrisk_bench
	mkdir -p $(BUILD_DIR)
	bash -o pipefail -c '"$(NO_LEFTOVERS)" scripts/bench.sh $(BENCH_BUILD_DIR)/tambrisk_bench --json $(BUILD_DIR)/bench.json | tee $(BUILD_DIR)/bench-run.txt'

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer, in
# a folder of its own; any report fails the run. The build runs its own
# instrumented tools (icon, cues), so it gets the options too. The package
# test is left out: it would only install the instrumented build. The soak
# runs a quarter of its day, which takes about as long as a whole day without
# instrumentation.
ASAN_BUILD_DIR ?= build-asan
SANITIZED = $(CURDIR)/tests/sanitizers/with-options.sh
.PHONY: test-asan
test-asan:
	@scripts/install-deps.sh test
	cmake -S . -B $(ASAN_BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTAMBRISK_SANITIZE=ON
	"$(SANITIZED)" cmake --build $(ASAN_BUILD_DIR) -j $(JOBS)
	cd $(ASAN_BUILD_DIR) && QT_QPA_PLATFORM=offscreen TAMBRISK_SOAK_SECONDS=21600 \
		"$(NO_LEFTOVERS)" "$(SANITIZED)" ctest --output-on-failure -j $(JOBS) -LE package

# The libFuzzer targets, built with clang in their own folder and run for
# FUZZ_SECONDS each (default 30).
FUZZ_BUILD_DIR ?= build-fuzz
.PHONY: fuzz
fuzz:
	@scripts/install-deps.sh fuzz
	cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCMAKE_CXX_COMPILER=clang++ \
		-DTAMBRISK_BUILD_FUZZERS=ON -DBUILD_TESTING=OFF
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target fuzzers
	"$(NO_LEFTOVERS)" fuzz/run.sh $(FUZZ_BUILD_DIR)

# The portable Windows build, cross-compiled with MinGW-w64 (see README):
# the libraries once into ~/.cache/tambrisk, the program and its zip into
# $(WINDOWS_BUILD_DIR). run-windows starts it under Wine; test-windows builds
# the tests too and runs them under Wine.
WINDOWS_BUILD_DIR ?= build-windows
.PHONY: windows-deps windows run-windows test-windows
windows-deps:
	@scripts/install-deps.sh windows

windows: windows-deps
	scripts/windows-build.sh $(WINDOWS_BUILD_DIR)

run-windows: windows
	scripts/run-windows.sh $(WINDOWS_BUILD_DIR)

test-windows: windows-deps
	scripts/windows-test.sh $(WINDOWS_BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
