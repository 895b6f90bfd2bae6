# Shared by the two set-up commands: Debian packages, then the build. Sourced, not run.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${GLYPHARY_BUILD_DIR:-$ROOT/build}"

# What building, running and testing need on Debian 12.
PACKAGES=(
  g++ cmake ninja-build pkg-config git clang-format
  qt6-base-dev qt6-webengine-dev libqt6webenginecore6-bin libgl-dev
  libfontconfig-dev libfreetype-dev libicu-dev libcups2-dev
  libcurl4-openssl-dev dbus-daemon qt6-base-dev-tools qt6-l10n-tools qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev python3-fonttools
  cups-daemon cups-client cups-filters cups-filters-core-drivers printer-driver-cups-pdf poppler-utils
  xvfb xdotool imagemagick openbox x11-utils libx11-dev libxcb1-dev libxi-dev libxtst-dev
  at-spi2-core libatspi2.0-dev
  librsvg2-bin desktop-file-utils appstream dpkg-dev lintian
  fonts-dejavu-core
  # Font kinds the font tests also meet among the machine's fonts: a variable family, colour emoji,
  # CJK, bitmap faces and Type 1-only families.
  fonts-inter-variable fonts-noto-color-emoji fonts-wqy-microhei fonts-terminus-otb xfonts-scalable
  e2fsprogs
)

step() { printf '\n==> %s\n' "$*"; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    step "Debian packages: all present"
    return
  fi
  step "Installing ${#missing[@]} Debian packages (this can take several minutes): ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# build [TARGET...]: one configuration for both commands (warnings as errors, as in CI), so that
# switching between them rebuilds nothing. GLYPHARY_JOBS caps the parallel jobs (default: all cores).
build() {
  step "Configuring ($BUILD)"
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPHARY_WERROR=ON >/dev/null
  step "Building (progress as [done/total])"
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$BUILD" "${targets[@]}" -- -j"${GLYPHARY_JOBS:-$(nproc)}"
}
