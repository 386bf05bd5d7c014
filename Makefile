# SPDX-License-Identifier: MIT
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/tambrisk

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The Debian package, written into $(BUILD_DIR).
.PHONY: package
package: build
	cmake --build $(BUILD_DIR) --target package

# The benchmarks, built in Release in their own folder; the figures are
# printed and written to $(BUILD_DIR)/bench.json. BENCH_LONG=1 runs longer.
BENCH_BUILD_DIR ?= build-bench
.PHONY: bench
bench: deps
	cmake -S . -B $(BENCH_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DTAMBRISK_BUILD_BENCH=ON
	cmake --build $(BENCH_BUILD_DIR) -j $(JOBS) --target tambrisk_bench
	mkdir -p $(BUILD_DIR)
	$(BENCH_BUILD_DIR)/tambrisk_bench --json $(BUILD_DIR)/bench.json

clean:
	rm -rf $(BUILD_DIR)
