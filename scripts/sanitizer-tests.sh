#!/usr/bin/env bash
# Builds the test programs once more with AddressSanitizer and UndefinedBehaviorSanitizer
# in a build folder of their own and runs every test: a read past a buffer, a use after
# free, a leak or an undefined operation fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
ordner=${SKARBEL_SANITIZER_BUILD:-build-sanitizer}
cmake -S . -B "$ordner" -DCMAKE_BUILD_TYPE=Debug -DSKARBEL_SANITIZE=ON >/dev/null
cmake --build "$ordner" -j"$(nproc)" --target skarbel_testprogramme
cd "$ordner"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
