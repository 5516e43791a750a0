#!/usr/bin/env bash
# Installs what is missing and makes the Debian package kadrelon_<version>_<arch>.deb from a
# Release build of the program alone, in build-paket/ (or the folder given). Packages of
# earlier builds there are removed first, so the one file left is the one to install; its
# name is the last line printed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
ordner=${1:-build-paket}
cmake -S . -B "$ordner" -DCMAKE_BUILD_TYPE=Release -DSKARBEL_PAKET=ON >/dev/null
rm -f "$ordner"/kadrelon_*.deb
cmake --build "$ordner" -j"$(nproc)" --target package
ls "$ordner"/kadrelon_*.deb
