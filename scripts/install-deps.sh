#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Safe to run again.
set -euo pipefail
pkgs=(cmake g++ make pkg-config tcl8.6 tcl8.6-dev libboost-dev libboost-program-options-dev
      libboost-regex-dev llvm-14-dev libsystemc-dev nlohmann-json3-dev libgtest-dev
      libgmock-dev libbenchmark-dev libsimdjson-dev libarchive-dev libtinyxml2-dev libmimalloc-dev gdb clang-format)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
