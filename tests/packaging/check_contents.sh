#!/usr/bin/env bash
# The Debian package as the desktop and the package tools see it: menu entries and AppStream
# metadata that their validators accept, manual pages man renders without a warning, icons in
# every size, the copyright file and changelog Debian asks for, every program below /usr/lib
# or /usr/bin, never below /usr/share, and every program hardened as Debian builds its own.
set -euo pipefail
deb=$(ls "$1"/*.deb)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
# A check whose tool is missing fails: it would otherwise pass without looking.
need() {
    command -v "$1" >/dev/null 2>&1 ||
        fail "$1 is missing: install the package $2 (scripts/install-deps.sh does)"
}
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need man man-db
need file file
need lintian lintian

# Hardened as Debian's own programs: fortified, bound at start, no compiler notes left in.
findings=$(lintian --tag-display-limit 0 --tags \
    hardening-no-bindnow,hardening-no-fortify-functions,hardening-no-relro,binary-has-unneeded-section \
    "$deb" 2>/dev/null | grep -E '^[EWIPXCO]: ' || true)
[ -z "$findings" ] || fail "lintian on the programs' hardening: $findings"

dpkg-deb -x "$deb" "$work/root"
root=$work/root

# No empty stand-ins for Windows programs or the Windows driver: a user's launcher would start
# a program that does nothing.
empty=$(cd "$root" && find . -type f -size 0 | sort)
[ -z "$empty" ] || fail "empty files in the package: $empty"
control=$(dpkg-deb -f "$deb")

# Menu entries, with the paths the install step wrote into them.
# Under X11 a window's class is its program's application name; under Wayland the app id is the
# menu entry's name, which the programs give as their desktop file name.
for entry in "kxt-generator:KXT GENER" "kxt-generator-setup:Setup"; do
    class=${entry#*:}
    entry=${entry%%:*}
    launcher=$root/usr/share/applications/$entry.desktop
    [ -f "$launcher" ] || fail "no menu entry $entry.desktop"
    desktop-file-validate "$launcher" || fail "$entry.desktop does not validate"
    grep -qx "StartupWMClass=$class" "$launcher" || fail "$entry.desktop has no StartupWMClass=$class"
    ! grep -q '@[A-Z]*@' "$launcher" || fail "$entry.desktop still holds a placeholder"
    # The menu speaks the program's languages: every text of the entry in each of them.
    for key in Name Comment Keywords; do
        for lang in cs de sv ru; do
            grep -q "^$key\[$lang\]=." "$launcher" || fail "$entry.desktop has no $key[$lang]"
        done
    done
done
for lang in cs de sv ru; do
    grep -q "^GenericName\[$lang\]=." "$root/usr/share/applications/kxt-generator.desktop" ||
        fail "kxt-generator.desktop has no GenericName[$lang]"
done
grep -qx 'Exec=/usr/bin/ZRTherapy' "$root/usr/share/applications/kxt-generator.desktop" ||
    fail "the menu entry does not start /usr/bin/ZRTherapy"
grep -qx 'Exec=/usr/lib/kxt-generator/medium/Setup' \
    "$root/usr/share/applications/kxt-generator-setup.desktop" ||
    fail "the Setup menu entry does not start the installed medium's Setup"

# AppStream metadata: a reverse domain name as its id, the menu entry as what it launches.
metainfo=$root/usr/share/metainfo/kxt-generator.metainfo.xml
[ -f "$metainfo" ] || fail "no /usr/share/metainfo/kxt-generator.metainfo.xml"
appstreamcli validate --no-net "$metainfo" ||
    fail "the metainfo does not validate"
# Pedantic notes too (a missing <releases>, say): software centres show what they find.
pedantic=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1 | grep -E '^[EWIP]: ' || true)
[ -z "$pedantic" ] || fail "appstreamcli notes on the metainfo: $pedantic"
for lang in cs de sv ru; do
    grep -q "<summary xml:lang=\"$lang\">" "$metainfo" || fail "the metainfo has no $lang summary"
    grep -q "<p xml:lang=\"$lang\">" "$metainfo" || fail "the metainfo has no $lang description"
done
# One paragraph of the package's description, without a line broken in its middle.
dpkg-deb -f "$deb" Description | grep -q 'and a udev rule that' ||
    fail "the package description breaks a line in the middle of a phrase"
grep -q '<launchable type="desktop-id">kxt-generator.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not name the menu entry"
grep -q '<modalias>usb:v1A86p7523d\*</modalias>' "$metainfo" ||
    fail "the metainfo does not offer the program for the 1a86:7523 adapter"

# Manual pages: compressed, rendered without a warning, one per program in the PATH.
for page in ZRTherapy DeviceSim kxt-generator-setup kxt-play; do
    gz=$root/usr/share/man/man1/$page.1.gz
    [ -f "$gz" ] || fail "no manual page $page(1)"
    [ -e "$root/usr/bin/$page" ] || fail "a manual page for $page, which is not in /usr/bin"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$gz" 2>&1 >/dev/null) ||
        fail "man cannot render $page(1)"
    [ -z "$warnings" ] || fail "man warns on $page(1): $warnings"
    gzip -lv "$gz" | grep -q '^defla' || fail "$page(1) is not gzip-compressed"
done
for program in "$root"/usr/bin/*; do
    [ -f "$root/usr/share/man/man1/$(basename "$program").1.gz" ] ||
        fail "$(basename "$program") has no manual page"
done

# The player's bash completion, where bash-completion loads it for the command of its name.
completion=$root/usr/share/bash-completion/completions/kxt-play
[ -f "$completion" ] || fail "no bash completion /usr/share/bash-completion/completions/kxt-play"
bash -n "$completion" || fail "the bash completion of kxt-play does not parse"
[ "$(bash --norc -c 'source "$1" && complete -p kxt-play' bash "$completion")" = \
    "complete -F _kxt_play kxt-play" ] || fail "the bash completion does not complete kxt-play"

# Icons: the SVG and a PNG of each size, drawn at that size.
[ -f "$root/usr/share/icons/hicolor/scalable/apps/kxt-generator.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/kxt-generator.png
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    file "$png" | grep -q "PNG image data, $size x $size," || fail "the ${size}x${size} icon is $(file -b "$png")"
done

# What Debian asks of every package.
doc=$root/usr/share/doc/kxt-generator
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$doc/copyright" || fail "no machine-readable copyright file"
[ -f "$doc/changelog.gz" ] || fail "no changelog.gz"
version=$(sed -n 's/^Version: //p' <<<"$control")
zcat "$doc/changelog.gz" | head -1 | grep -q "^kxt-generator ($version) " ||
    fail "the changelog's first entry is not version $version"
grep -q '^Maintainer: .*<[^@ ]*@[^@ ]*>$' <<<"$control" || fail "the maintainer has no e-mail address"
grep -q '^Recommends: qt6-wayland, xdg-utils$' <<<"$control" || fail "Recommends: $(grep Recommends <<<"$control")"
[ "$(grep -c '^ ' <<<"$control")" -ge 2 ] || fail "no extended description"

# The medium lies below /usr/lib; its main program is the installed one, through a link
# within the package; no program of any kind below /usr/share.
medium=$root/usr/lib/kxt-generator/medium
[ -x "$medium/Setup" ] || fail "no Setup in /usr/lib/kxt-generator/medium"
[ "$(readlink "$medium/DWin/KXT GENER.exe")" = ../../../../bin/ZRTherapy ] ||
    fail "the medium's program is not a link to /usr/bin/ZRTherapy"
[ "$(readlink "$root/usr/bin/kxt-generator-setup")" = ../lib/kxt-generator/medium/Setup ] ||
    fail "/usr/bin/kxt-generator-setup is not a link to the medium's Setup"
[ -f "$medium/Data/1RED.jpg" ] && [ -f "$medium/dLangv.dat" ] || fail "the medium is not whole"
[ ! -e "$root/usr/share/kxt-generator" ] || fail "something is still in /usr/share/kxt-generator"
binaries=$(find "$root/usr/share" -type f -exec file {} + | grep -E ': .*ELF' || true)
[ -z "$binaries" ] || fail "programs under /usr/share: $binaries"
[ -f "$root/usr/lib/systemd/user/kxt-play@.service" ] || fail "no user unit kxt-play@.service"
grep -qx 'ExecStart=/usr/bin/kxt-play play .*' "$root/usr/lib/systemd/user/kxt-play@.service" ||
    fail "the user unit does not start /usr/bin/kxt-play"
for program in "$root/usr/bin/ZRTherapy" "$root/usr/bin/DeviceSim" "$root/usr/bin/kxt-play" "$medium/Setup"; do
    file "$program" | grep -q 'ELF.*, stripped' || fail "$program is not stripped"
done
echo "package contents ok: $(basename "$deb")"
