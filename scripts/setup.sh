#!/usr/bin/env bash
# Installs, idempotently, every Debian package the build, the program and the tests need.
# Works as root, and through sudo for a normal user. Starts from a minimal Debian 12.
set -euo pipefail

PACKAGES=(
  # toolchain (mold: the fast linker the build picks up when present)
  g++ cmake ninja-build pkg-config git ccache mold make sudo procps
  # the system's CA bundle: TLS to the authorities trusts it plus the ICP-Brasil roots of the trust folder
  ca-certificates
  # Qt 6 with its PostgreSQL driver
  qt6-base-dev qt6-base-dev-tools libqt6sql6-psql libgl-dev libegl-dev libxkbcommon-dev
  # Qt's own dialogs and buttons in Portuguese (qtbase_pt_BR.qm)
  qt6-translations-l10n
  # serial ports (scales)
  qt6-serialport-dev
  # the webcam of the registries
  qt6-multimedia-dev
  # database server and client
  postgresql-15 postgresql-client-15 libpq-dev
  # XML, signatures, crypto, transport, archives
  libxml2-dev libxml2-utils libxmlsec1-dev libxmlsec1-openssl xmlsec1 libssl-dev openssl
  libcurl4-openssl-dev zlib1g-dev libzip-dev
  # A3 certificates on tokens (PKCS#11), and a software token for the tests
  libp11-dev softhsm2 opensc
  # barcodes, QR codes, spreadsheets
  libzint-dev libqrencode-dev libxlsxwriter-dev libfreexl-dev
  # tests
  libgtest-dev libgmock-dev googletest zbar-tools libzbar-dev poppler-utils xvfb xauth unzip
  python3-openpyxl python3-xlwt
  # fonts for the offscreen platform and the PDFs
  fonts-dejavu-core fonts-liberation fontconfig
)

# One query for the whole list: a package that is installed prints "name ok"; any other is missing.
missing=()
declare -A installed=()
while read -r name state; do
  [ "$state" = "installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "Faltam pacotes (${missing[*]}) e não há sudo: rode este script como root." >&2; exit 1
  fi
fi

echo "Instalando: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
