# make run  — install what is missing, build, start the program
# make test — install what is missing, build with sanitizers, run every test
# make bench — build optimised and run the benchmarks and the whole-program harness
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps build run test bench format clean

deps:
	@./scripts/install-deps

build: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build build/release -j $(JOBS)

run: build
	./build/release/kolventa

test: deps
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DKOLVENTA_SANITIZE=ON >/dev/null
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS)

bench: build
	./build/release/kolventa-bench
	python3 bench/harness.py --program build/release/kolventa

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
