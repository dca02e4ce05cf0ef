#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need.
# Idempotent: returns quickly when everything is there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format-14
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
  qt6-image-formats-plugins qt6-translations-l10n
  libpoppler-qt6-dev poppler-utils libzip-dev libcurl4-openssl-dev libsodium-dev
  libtiff-dev libtiff-tools libx11-dev libxtst-dev libglib2.0-dev libbenchmark-dev
  postgresql libpq-dev dovecot-imapd python3-aiosmtpd
  cups cups-client cups-filters printer-driver-cups-pdf
  xvfb xauth x11-utils imagemagick openbox fonts-dejavu fonts-liberation2
  libreoffice-writer
)

# ---- whole-program walkthroughs: real X input into the program under Xvfb ----
PACKAGES+=(xdotool)
# ---- the German keyboard layout on the test's X server (setxkbmap de) ----
PACKAGES+=(x11-xkb-utils xkb-data)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: alles vorhanden"
  exit 0
fi

echo "install-deps: installiere ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
