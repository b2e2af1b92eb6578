#!/usr/bin/env bash
# Builds the panel's .deb from a release build, unpacks it into a fresh root with dpkg, and
# checks it there: its file list, its dependencies, its services (systemd-analyze verify), the
# hand-over scripts, and the installed programs running from that root.
# Usage: scripts/package_test.sh   (scripts/test.sh runs it after the test suites)
set -uo pipefail
cd "$(dirname "$0")/.."

# The programs the package must hold. Every one listed must be built and packaged: a missing
# one fails. A program with a service of its own must bring its unit.
programs=(OrvaneDryer BootLoader CopyOrvaneFiles dryer-sim dryer-logs)
# The parts OrvaneDryer loads only when they are switched on: the remote view and MQTT.
modules=(orvane-remote-view.so orvane-mqtt.so)
module_dir=/usr/lib/orvane-display/modules
declare -A unit_of=([OrvaneDryer]=orvane-dryer.service [BootLoader]=orvane-bootloader.service
                    [CopyOrvaneFiles]=orvane-copyfiles.service)

source scripts/check.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --preset release >/dev/null || exit 1
cmake --build --preset release -j "$(nproc)" >/dev/null || exit 1
rm -f build/release/*.deb
(cd build/release && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls build/release/orvane-display_*.deb)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
echo "package: $deb, $(stat -c %s "$deb") bytes"
files=$work/files
dpkg-deb -c "$deb" | awk '{print substr($6, 2)}' | grep -v '/$' >"$files"

in_package() { grep -qxF "$1" "$files" || { echo "$1 is not in the package"; return 1; }; }
holds_programs() {
    local p ok=0
    for p in "${programs[@]}"; do
        in_package "/usr/bin/$p" || ok=1
        if [[ -n ${unit_of[$p]:-} ]]; then in_package "/lib/systemd/system/${unit_of[$p]}" || ok=1; fi
    done
    return $ok
}
holds_sample_folder() {
    local f ok=0
    for f in resources/WarningBitmaps/*; do
        in_package "/usr/share/orvane-display/WarningBitmaps/$(basename "$f")" || ok=1
    done
    return $ok
}
holds_panel_files() {
    local f ok=0
    for f in /etc/default/orvane-dryer /lib/systemd/system/orvane-handoff.path \
             /lib/systemd/system/orvane-handoff.service /lib/systemd/system/orvane-usb@.service \
             /lib/udev/rules.d/70-orvane-usb.rules /usr/lib/tmpfiles.d/orvane-display.conf \
             /usr/lib/orvane-display/launchers/Kestrun.exe \
             /usr/lib/orvane-display/launchers/BootLoader.exe \
             /usr/share/doc/orvane-display/examples/70-orvane-serial.rules; do
        in_package "$f" || ok=1
    done
    return $ok
}
check "the package holds every program and its service: ${programs[*]}" holds_programs
holds_modules() {
    local m ok=0
    for m in "${modules[@]}"; do in_package "$module_dir/$m" || ok=1; done
    return $ok
}
check "the package holds the modules: ${modules[*]}" holds_modules
check "the package holds the sample WarningBitmaps folder" holds_sample_folder
check "the package holds the panel's services, rules, launchers and settings" holds_panel_files
check "the environment file is a conffile" \
    bash -c "dpkg-deb --ctrl-tarfile '$deb' | tar -xO ./conffiles | grep -qx /etc/default/orvane-dryer"

# Depends names the package of every library a program links, and what is loaded at run time.
depends=$(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*//; s/ //g')
depends_on() { grep -qxF "$1" <<<"$depends"; }
names_dependencies() {
    local ok=0 p lib path pkg
    for pkg in libqt6gui6 libqt6widgets6 libqt6opengl6 libsqlite3-0 libvncserver1 libmosquitto1 \
               fonts-dejavu-core fonts-dejavu-extra adduser; do
        depends_on "$pkg" || { echo "Depends lacks $pkg"; ok=1; }
    done
    for p in "${programs[@]}" "${modules[@]}"; do
        [[ -f build/release/bin/$p ]] || continue
        for lib in $(readelf -d "build/release/bin/$p" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
            # The dynamic loader is listed by its path ("/lib64/ld-linux-x86-64.so.2 (0x...)").
            path=$(ldd "build/release/bin/$p" |
                awk -v l="$lib" '$1 == l {print $3} $1 ~ "/" l "$" {print $1}')
            pkg=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1)
            [[ -z $pkg ]] && pkg=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -1 | cut -d: -f1)
            [[ -z $pkg ]] && { echo "$p: no package owns $lib ($path)"; ok=1; continue; }
            depends_on "$pkg" || { echo "$p links $lib of $pkg, which Depends lacks"; ok=1; }
        done
    done
    return $ok
}
check "Depends names every library the programs link, the platforms and the fonts" names_dependencies

# A clean root: nothing but what dpkg unpacks from the package.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
check "dpkg unpacks the package into a fresh root" \
    dpkg --root="$root" --force-depends --unpack "$deb"
check "dpkg lists the installed programs" \
    bash -c "dpkg --root='$root' -L orvane-display | grep -qx /usr/bin/OrvaneDryer"
check "the maintainer scripts are valid shell" \
    bash -c "for s in '$root'/var/lib/dpkg/info/orvane-display.{postinst,prerm,postrm}; do sh -n \"\$s\" || exit 1; done"

# systemd-analyze verify, offline: the installed root plus the system's own units, so the
# units' dependencies resolve and their programs are looked up in the installed root.
verify_units() {
    local v=$work/verify unit ok=0 out
    cp -a "$root" "$v"
    cp -an /lib/systemd/system/. "$v/lib/systemd/system/"
    for unit in $(grep -E '^/lib/systemd/system/orvane-' "$files"); do
        # Warnings leave the exit code at 0; any line at all is a failure.
        out=$(cd "$v" && SYSTEMD_LOG_COLOR=0 systemd-analyze verify --root="$v" --man=no "${unit#/}" 2>&1)
        if [[ $? -ne 0 || -n $out ]]; then echo "$unit: $out"; ok=1; fi
    done
    return $ok
}
check "every unit passes systemd-analyze verify" verify_units

# The hand-over: a launcher asks, root's service starts the unit asked for.
handoff() {
    local h=$work/handoff
    mkdir -p "$h/run"
    printf '#!/bin/sh\necho "$@" >>%s/started\n' "$h" >"$h/systemctl"
    chmod +x "$h/systemctl"
    export ORVANE_REQUEST_DIR=$h/run ORVANE_SYSTEMCTL=$h/systemctl
    grep -q 'orvane-request dryer' "$root/usr/lib/orvane-display/launchers/Kestrun.exe" || return 1
    grep -q 'orvane-request bootloader' "$root/usr/lib/orvane-display/launchers/BootLoader.exe" || return 1
    "$root/usr/lib/orvane-display/orvane-request" bootloader &&
        "$root/usr/lib/orvane-display/orvane-handoff" request || return 1
    [[ ! -e $h/run/next ]] || { echo "the request was not taken"; return 1; }
    "$root/usr/lib/orvane-display/orvane-request" dryer &&
        "$root/usr/lib/orvane-display/orvane-handoff" request || return 1
    # Ended by systemd for another unit: nothing; ended by itself: the display comes back.
    EXIT_CODE=killed SERVICE_RESULT=success "$root/usr/lib/orvane-display/orvane-handoff" ended &&
        EXIT_CODE=exited SERVICE_RESULT=success "$root/usr/lib/orvane-display/orvane-handoff" ended || return 1
    ! "$root/usr/lib/orvane-display/orvane-request" 'dryer;reboot' 2>/dev/null || return 1
    diff <(printf '%s\n' "--no-block start orvane-bootloader.service" \
        "--no-block start orvane-dryer.service" "--no-block start orvane-dryer.service") "$h/started"
}
check "Kestrun.exe and BootLoader.exe hand over to the display's and the loader's units" handoff

panel_setup() {
    local disk=$work/setup/HardDisk
    ORVANE_INSTALL_ROOT=$root "$root/usr/lib/orvane-display/orvane-panel-setup" "$disk" || return 1
    diff -r "$root/usr/share/orvane-display/WarningBitmaps" "$disk/WarningBitmaps" || return 1
    echo "foreign" >"$disk/Kestrun.exe"
    echo "own help" >"$disk/WarningBitmaps/NID_01_WARNING_ID_01.txt"
    ORVANE_INSTALL_ROOT=$root "$root/usr/lib/orvane-display/orvane-panel-setup" "$disk" || return 1
    cmp "$root/usr/lib/orvane-display/launchers/Kestrun.exe" "$disk/Kestrun.exe" || return 1
    [[ -x $disk/Kestrun.exe && -x $disk/BootLoader.exe ]] || return 1
    grep -qx "own help" "$disk/WarningBitmaps/NID_01_WARNING_ID_01.txt" || return 1  # kept
    # A settings file written by hand (it may hold the remote view's password) is the user's alone.
    echo "[x]" >"$work/setup/settings.ini"
    chmod 0644 "$work/setup/settings.ini"
    ORVANE_USER=$(id -un) "$root/usr/lib/orvane-display/orvane-panel-setup" \
        --settings "$work/setup/settings.ini" || return 1
    [[ $(stat -c %a "$work/setup/settings.ini") == 600 ]]
}
check "the disk root gets the sample help once and the launchers every time" panel_setup

# The installed programs, from the clean root, on the offscreen platform.
bin=$root/usr/bin
check "OrvaneDryer --help from the installed files" \
    bash -c "'$bin/OrvaneDryer' --help | grep -q -- --fullscreen"
for program in "${programs[@]}"; do
    check "$program --version prints $version" \
        bash -c "'$bin/$program' --version | grep -qF '$version'"
done
screenshot_run() {
    local d=$work/run shot w h
    mkdir -p "$d"
    shot=$d/screen.png
    QT_QPA_PLATFORM=offscreen HOME=$d "$bin/OrvaneDryer" --simulate --disk-root "$d/disk" \
        --settings "$d/settings.ini" --screenshot "$shot" --exit-after 3000 || return 1
    [[ -s $shot ]] || { echo "no screenshot"; return 1; }
    w=$(od -An -tu1 -j16 -N4 "$shot" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
    h=$(od -An -tu1 -j20 -N4 "$shot" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
    [[ $w == 640 && $h == 480 ]] || { echo "screenshot is ${w}x$h"; return 1; }
}
check "OrvaneDryer --simulate runs from the installed files and writes a 640 x 480 screenshot" \
    screenshot_run
modules_run() {
    local d=$work/modules said
    mkdir -p "$d"
    printf '[Software\\Tarsk\\OrvaneDryer\\RemoteView]\nENABLED=hex:01\nPASSWORD=pkg\nPORT=%s\n' \
        $((20000 + RANDOM % 20000)) >"$d/settings.ini"
    said=$(QT_QPA_PLATFORM=offscreen HOME=$d "$bin/OrvaneDryer" --simulate --disk-root "$d/disk" \
        --settings "$d/settings.ini" --mqtt mqtt://127.0.0.1:1 --exit-after 2000 2>&1) || return 1
    grep -q "remote view listening on" <<<"$said" && grep -q "mqtt: publishing dryer" <<<"$said" ||
        { echo "$said"; return 1; }
}
check "the installed OrvaneDryer loads its remote view and MQTT modules when they are on" \
    modules_run

echo "package: $passed passed, $failed failed"
((failed == 0))
