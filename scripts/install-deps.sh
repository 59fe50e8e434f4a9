#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Safe to run again: it does nothing
# (and prints nothing) when everything is already there.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libpng-dev libfreetype-dev libflac-dev libmpg123-dev libsndfile1-dev
  libfftw3-dev libebur128-dev libmp3lame-dev libpugixml-dev clang
  fonts-dejavu-core locales python3
  xvfb libxcb1-dev libxcb-shm0-dev libxkbcommon-x11-dev libx11-dev libxtst-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# A comma-decimal locale lets the tests prove that number text ignores the process locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [ -f /etc/locale.gen ] && command -v locale-gen >/dev/null 2>&1; then
    ${sudo:-} sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | ${sudo:-} tee -a /etc/locale.gen >/dev/null
    ${sudo:-} locale-gen >/dev/null 2>&1 || true
  fi
fi
