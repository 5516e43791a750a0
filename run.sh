#!/usr/bin/env bash
# Installs what is missing, builds and starts the program from its program folder.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target skarbel
exec build/programm/skarbel "$@"
