#!/usr/bin/env bash
# Installs what is missing and makes the Debian package kadrelon_<version>_<arch>.deb from a
# Release build of the program alone, in build-paket/ (or the folder given).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
ordner=${1:-build-paket}
cmake -S . -B "$ordner" -DCMAKE_BUILD_TYPE=Release -DSKARBEL_PAKET=ON >/dev/null
cmake --build "$ordner" -j"$(nproc)" --target package
ls "$ordner"/kadrelon_*.deb
