# Shared by the fuzzing commands (run-fuzz here and in UpdateCheck/tests/fuzz, scripts/run-fuzzers):
# the fuzzing build, the seeds of each target and one libFuzzer run. Sourced, not run.
FUZZ_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
FUZZ_BUILD="${FUZZ_BUILD:-${GLYPHARY_BUILD_DIR:-$FUZZ_ROOT/build}/fuzz}"

# fuzz_build TARGET...: clang with AddressSanitizer and libFuzzer's coverage, in the fuzzing build
# folder, with at most $GLYPHARY_JOBS jobs; installs clang when it is missing.
fuzz_build() {
  if ! command -v clang++ >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then
      env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends clang
    else
      sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends clang
    fi
  fi
  cmake -S "$FUZZ_ROOT" -B "$FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DGLYPHARY_FUZZ=ON >/dev/null
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$FUZZ_BUILD" "${targets[@]}" -- -j"${GLYPHARY_JOBS:-$(nproc)}"
}

# fuzz_seed TARGET: fills the working corpus of a target (in the build folder, where libFuzzer adds
# what it finds) from the seeds in the tree, and prints its path. The first byte of a font-resource
# or version-file input picks how the rest goes in (see the targets): font seeds go in once for
# every way, version files the plain way.
fuzz_seed() {
  local corpus="$FUZZ_BUILD/corpus/$1" seed name
  mkdir -p "$corpus"
  case "$1" in
    fontresource_fuzz)
      for seed in "$FUZZ_BUILD"/test-fonts/installed/* "$FUZZ_BUILD"/test-fonts/extra/*; do
        [ -f "$seed" ] || continue
        for how in $(seq 0 63); do
          name="$corpus/$(basename "$seed").$how"
          [ -e "$name" ] || { printf "\\x$(printf %02x "$how")"; cat "$seed"; } >"$name"
        done
      done ;;
    facefacts_fuzz)
      for seed in "$FUZZ_BUILD"/test-fonts/facts/* "$FUZZ_BUILD"/test-fonts/kinds/* "$FUZZ_BUILD"/test-fonts/extra/*; do
        [ -f "$seed" ] || continue
        name="$corpus/$(basename "$seed")"
        [ -e "$name" ] || cp "$seed" "$name"
      done ;;
    varelon_version_fuzz)
      for seed in "$FUZZ_ROOT"/UpdateCheck/tests/fuzz/corpus/*; do
        name="$corpus/seed-$(basename "$seed")"
        [ -e "$name" ] || { printf '\0'; cat "$seed"; } >"$name"
      done ;;
    ppdfonts_fuzz) cp -n "$FUZZ_ROOT"/platform/tests/fuzz/ppd-corpus/* "$corpus/" ;;
    conversions_fuzz) cp -n "$FUZZ_ROOT"/platform/tests/fuzz/conversions-corpus/* "$corpus/" ;;
    *) echo "no seeds for $1" >&2; return 1 ;;
  esac
  printf '%s\n' "$corpus"
}

# fuzz_run TARGET SECONDS: fuzzes a target for that long from its seeds. When it fails (a crash, a
# failed check, a leak, a time-out), each input it failed on is printed in base64 after libFuzzer's
# own report, so that the log alone is enough to reproduce it; the run then fails.
fuzz_run() {
  local target=$1 seconds=$2 corpus max_len=4096
  corpus="$(fuzz_seed "$target")"
  local artifacts="$FUZZ_BUILD/artifacts/$target"
  rm -rf "$artifacts"
  mkdir -p "$artifacts"
  local options="detect_leaks=0"
  case "$target" in
    facefacts_fuzz)
      max_len=131072
      export FONTCONFIG_FILE="$FUZZ_BUILD/test-fonts/fonts.conf" ;;
    fontresource_fuzz)
      max_len=65536
      export FONTCONFIG_FILE="$FUZZ_BUILD/test-fonts/fonts.conf"
      # asan.supp lets the run go past a known fontconfig defect.
      options="$options:suppressions=$FUZZ_ROOT/platform/tests/fuzz/asan.supp" ;;
  esac
  if ASAN_OPTIONS="$options" "$FUZZ_BUILD/bin/$target" -max_total_time="$seconds" -max_len="$max_len" \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus"; then
    return 0
  fi
  local input
  for input in "$artifacts"/*; do
    [ -f "$input" ] || continue
    echo "==> $target failed on this input ($(basename "$input"), $(stat -c %s "$input") bytes), in base64:"
    base64 "$input"
    echo "==> To replay it: base64 -d > input, then $FUZZ_BUILD/bin/$target input"
  done
  return 1
}
