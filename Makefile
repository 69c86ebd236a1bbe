# make run  — install what is missing, build, start the program
# make test — install what is missing, build the page, build with sanitizers, run every test; then
#             again in a build whose long double is a double, and in the arm64 build under qemu, both of
#             which must show the same digits
# make web  — build the page: build/web/kolventa.html (one file) and index.html, kolventa.js, kolventa.wasm
# make bench — build optimised and run the benchmarks and the whole-program harness
# make install — build, install under PREFIX (default /usr/local), staged under DESTDIR if given
# make deb — build the Debian package build/kolventa_VERSION_ARCH.deb (ARCH=arm64: for arm64)
# make arm64 — cross-build the program, the replay tool and the tests for arm64 in build/arm64
# Each target installs the Debian packages it needs and no others (scripts/install-deps TARGET).
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DESTDIR ?=
# The package's architecture: the machine's own, or arm64 from the cross build.
HOST_ARCH := $(shell dpkg --print-architecture 2>/dev/null)
ARCH ?= $(HOST_ARCH)
# long double as double (x86 only; elsewhere long double is not the 80-bit type anyway).
LONG_DOUBLE_64 := $(shell [ "$$(uname -m)" = x86_64 ] && echo -mlong-double-64)
DEPS = ./scripts/install-deps

.PHONY: build run test bench install deb format clean web arm64

# The program alone: no test or benchmark library is needed for it.
RELEASE = cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKOLVENTA_TESTS=OFF -DKOLVENTA_BENCHMARKS=OFF >/dev/null
# The arm64 build (cmake/aarch64-linux-gnu.cmake: the cross compiler, the multiarch libraries, qemu).
ARM64 = cmake -S . -B build/arm64 -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake

build:
	@$(DEPS) build
	$(RELEASE)
	cmake --build build/release -j $(JOBS)

# Only the program it starts.
run:
	@$(DEPS) run
	$(RELEASE)
	cmake --build build/release -j $(JOBS) --target kolventa
	./build/release/kolventa

# emscripten runs its tools under the machine's Node.js, with Debian's Node.js modules.
define build_web
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build/web-build -DCMAKE_BUILD_TYPE=Release >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build build/web-build -j $(JOBS)
endef

web:
	@$(DEPS) web
	$(build_web)

# The program, the replay tool and the test programs for arm64, against the x86-64 build's digits
# where make test has made that build.
define build_arm64
	$(ARM64) -DKOLVENTA_TESTS=ON -DKOLVENTA_BENCHMARKS=OFF -DKOLVENTA_COMPARE_WITH=$(CURDIR)/build/asan >/dev/null
	cmake --build build/arm64 -j $(JOBS)
endef

arm64:
	@$(DEPS) arm64
	$(build_arm64)

test:
	@$(DEPS) test
	$(build_web)
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DKOLVENTA_SANITIZE=ON >/dev/null
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS)
	# Again with long double as double, as on the machines without an 80-bit one: every test, and the
	# same digits as the build above.
	cmake -S . -B build/ld64 -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS=$(LONG_DOUBLE_64)" \
	  -DKOLVENTA_COMPARE_WITH=$(CURDIR)/build/asan -DKOLVENTA_WEB_TESTS=OFF >/dev/null
	cmake --build build/ld64 -j $(JOBS)
	cd build/ld64 && ctest --output-on-failure -j $(JOBS)
	# And on arm64 under qemu: the unit and integration tests, the package, and the same digits.
	$(build_arm64)
	cd build/arm64 && ctest --output-on-failure -j $(JOBS)

bench:
	@$(DEPS) bench
	$(build_web)
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKOLVENTA_TESTS=OFF -DKOLVENTA_BENCHMARKS=ON >/dev/null
	cmake --build build/release -j $(JOBS)
	./build/release/kolventa-bench
	python3 bench/harness.py --program build/release/kolventa
	/usr/bin/python3 bench/web_bench.py --web-dir build/web

install:
	@$(DEPS) install
	$(RELEASE)
	cmake --build build/release -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

ifeq ($(ARCH),$(HOST_ARCH))
deb:
	@$(DEPS) deb
	$(RELEASE)
	cmake --build build/release -j $(JOBS)
	cd build/release && cpack -G DEB -B "$(CURDIR)/build"
else ifeq ($(ARCH),arm64)
deb:
	@$(DEPS) deb arm64
	$(ARM64) -DKOLVENTA_TESTS=OFF -DKOLVENTA_BENCHMARKS=OFF >/dev/null
	cmake --build build/arm64 -j $(JOBS)
	cd build/arm64 && cpack -G DEB -B "$(CURDIR)/build"
else
deb:
	@echo "make deb: ARCH is the machine's own ($(HOST_ARCH)) or arm64, not $(ARCH)" >&2; exit 2
endif

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
