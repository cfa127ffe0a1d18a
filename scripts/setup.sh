#!/usr/bin/env bash
# Installs every Debian package Plenwick needs to build, run and test.
# Idempotent: does nothing (quickly) when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache lld pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-base-private-dev qt6-declarative-private-dev
  qt6-svg-dev qt6-shadertools-dev qt6-5compat-dev qt6-qpa-plugins libqt6opengl6-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-window qml6-module-qtquick-layouts qml6-module-qtqml-workerscript
  qml6-module-qtquick-shapes qml6-module-qttest qml6-module-qt5compat-graphicaleffects
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
  qml6-module-qtqml
  qcoro-qt6-dev qtkeychain-qt6-dev
  libcpp-httplib-dev libsqlite3-dev libsodium-dev
  libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  dbus dbus-x11 gnome-keyring libsecret-tools xvfb xauth libgl1-mesa-dri libegl1 libglx-mesa0
  fonts-dejavu-core fonts-noto-color-emoji curl
  x11-utils desktop-file-utils appstream xdg-utils
  at-spi2-core python3-pyatspi xdotool iproute2
  stress-ng tzdata valgrind
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
