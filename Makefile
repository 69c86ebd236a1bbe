# make run  — install what is missing, build, start the program
# make test — install what is missing, build the page, build with sanitizers, run every test; then
#             again in a build whose long double is a double, which must show the same digits
# make web  — build the page: build/web/kolventa.html (one file) and index.html, kolventa.js, kolventa.wasm
# make bench — build optimised and run the benchmarks and the whole-program harness
# make install — build, install under PREFIX (default /usr/local), staged under DESTDIR if given
# make deb — build the Debian package build/kolventa_VERSION_ARCH.deb
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DESTDIR ?=
# long double as double (x86 only; elsewhere long double is not the 80-bit type anyway).
LONG_DOUBLE_64 := $(shell [ "$$(uname -m)" = x86_64 ] && echo -mlong-double-64)

.PHONY: deps build run test bench install deb format clean web

deps:
	@./scripts/install-deps

RELEASE = cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null

build: deps
	$(RELEASE)
	cmake --build build/release -j $(JOBS)

# Only the program it starts: the tests and benchmarks are not built for it.
run: deps
	$(RELEASE)
	cmake --build build/release -j $(JOBS) --target kolventa
	./build/release/kolventa

# emscripten runs its tools under the machine's Node.js, with Debian's Node.js modules.
web: deps
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build/web-build -DCMAKE_BUILD_TYPE=Release >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build build/web-build -j $(JOBS)

test: deps web
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DKOLVENTA_SANITIZE=ON >/dev/null
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS)
	# Again with long double as double, as on the machines without an 80-bit one: every test, and the
	# same digits as the build above.
	cmake -S . -B build/ld64 -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS=$(LONG_DOUBLE_64)" \
	  -DKOLVENTA_COMPARE_WITH=$(CURDIR)/build/asan -DKOLVENTA_WEB_TESTS=OFF >/dev/null
	cmake --build build/ld64 -j $(JOBS)
	cd build/ld64 && ctest --output-on-failure -j $(JOBS)

bench: build web
	./build/release/kolventa-bench
	python3 bench/harness.py --program build/release/kolventa
	/usr/bin/python3 bench/web_bench.py --web-dir build/web

install: build
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

deb: build
	cd build/release && cpack -G DEB -B "$(CURDIR)/build"

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
