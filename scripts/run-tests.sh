#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the whole test suite; then builds the tests
# again with ThreadSanitizer and runs every test whose name contains "Stress" there, and with
# AddressSanitizer and runs every window test (suites starting with "Ui") there.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${FENRO_JOBS:-$(nproc)}
bash scripts/install-deps.sh
bash scripts/build.sh
ctest_log=$(mktemp)
log=$(mktemp)
asan_log=$(mktemp)
trap 'rm -f "$log" "$ctest_log" "$asan_log"' EXIT
(cd build && ctest --output-on-failure -j "$jobs") 2>&1 | tee "$ctest_log"

# Thread stress tests under ThreadSanitizer: any report fails the run.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Release -DFENRO_SANITIZE=thread -DFENRO_BUILD_BENCH=OFF >/dev/null
cmake --build build-tsan --target fenro_tests -j "$jobs"

# Third-party audio libraries that ThreadSanitizer cannot see into are named in tests/sanitizers/tsan.supp.
tsan_suppressions="$PWD/tests/sanitizers/tsan.supp"
run_stress_tests() {
    (cd build-tsan && TSAN_OPTIONS="halt_on_error=1 suppressions=$tsan_suppressions ${TSAN_OPTIONS:-}" \
        ../tests/run-isolated.sh "$@" ./tests/fenro_tests --gtest_filter='*Stress*')
}

if ! run_stress_tests 2>&1 | tee "$log"; then
    # GCC's ThreadSanitizer cannot place its shadow memory on kernels with more address-space
    # randomisation than it expects; without randomisation for this one process it can.
    if grep -q "unexpected memory mapping" "$log"; then
        echo "ThreadSanitizer could not map its memory; running again without address randomisation." >&2
        run_stress_tests setarch "$(uname -m)" -R 2>&1 | tee "$log"
    else
        exit 1
    fi
fi

# Window tests under AddressSanitizer (leaks included): any report fails the run, also one from a
# child process that a test starts, since the test then sees the child fail.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Release -DFENRO_SANITIZE=address -DFENRO_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan --target fenro_tests -j "$jobs"
(cd build-asan && ASAN_OPTIONS="halt_on_error=1:detect_leaks=1 ${ASAN_OPTIONS:-}" \
    ../tests/run-isolated.sh ./tests/fenro_tests --gtest_filter='Ui*') 2>&1 | tee "$asan_log"
if grep -q "Sanitizer" "$asan_log"; then
    echo "AddressSanitizer reported an error in the window tests." >&2
    exit 1
fi

# One closing line for the whole run: the CTest suite, the stress tests under ThreadSanitizer and the
# window tests under AddressSanitizer.
suite=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$ctest_log" | tail -n 1)
stress=$(sed -n 's/.*\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$log" | tail -n 1)
asan=$(sed -n 's/.*\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$asan_log" | tail -n 1)
echo "$(( ${suite:-0} + ${stress:-0} + ${asan:-0} )) passed, 0 failed"
