#!/usr/bin/env bash
# The cost of one X11 window scan with 50 client windows open: Xvfb and
# openbox on a private display, 50 xlogo windows, then bench_x11_scan.
# Usage: bench/x11_scan.sh [BUILD_DIR=build] [benchmark options...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-build}"
shift || true
binary="$build/bench_x11_scan"
[ -x "$binary" ] || { echo "no $binary; configure with -DPIPPALOO_BENCH=ON and build it" >&2; exit 1; }
exec python3 "$root/tests/x11/run_on_openbox.py" --xlogos 50 "$binary" "$@"
