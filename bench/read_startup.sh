#!/usr/bin/env bash
# What scripts/read adds to a start on a built tree: `scripts/read 4` against
# build-read/platform/term/elm04 alone, both with no terminal on standard
# input, where the program stops at once with its one-line refusal. Builds
# build-read first through scripts/read itself. Uses hyperfine where it is
# installed, otherwise a loop of timed runs; prints each mean and the
# difference in milliseconds.
#
#     bench/read_startup.sh [runs]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-200}"
program="$root/build-read/platform/term/elm04"
read_command="$root/scripts/read 4"

"$root/scripts/read" 4 </dev/null 2>/dev/null || true
[ -x "$program" ] || { echo "bench/read_startup.sh: $program was not built" >&2; exit 1; }

# Prints the difference of the two means, given in milliseconds.
print_difference() {
  awk -v alone="$1" -v through="$2" -v runs="$runs" \
    'BEGIN { printf "difference:     %.3f ms over %d runs each\n", through - alone, runs }'
}

if command -v hyperfine >/dev/null; then
  json="$(mktemp)"
  trap 'rm -f "$json"' EXIT
  hyperfine -N --ignore-failure --warmup 10 --runs "$runs" --export-json "$json" \
    --command-name program "$program" --command-name scripts/read "$read_command"
  mapfile -t means < <(grep -o '"mean": *[0-9.e+-]*' "$json" | awk '{ print $2 * 1000 }')
  print_difference "${means[0]}" "${means[1]}"
  exit
fi

# Prints the mean wall time of one run of the command line, in milliseconds.
mean_ms() {
  local start end i
  for i in 1 2 3 4 5 6 7 8 9 10; do $1 </dev/null >/dev/null 2>&1 || true; done
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do $1 </dev/null >/dev/null 2>&1 || true; done
  end=$(date +%s%N)
  awk -v ns=$((end - start)) -v runs="$runs" 'BEGIN { printf "%.3f", ns / runs / 1e6 }'
}

alone=$(mean_ms "$program")
through=$(mean_ms "$read_command")
echo "program alone:  $alone ms"
echo "scripts/read 4: $through ms"
print_difference "$alone" "$through"
