#!/usr/bin/env bash
# The Debian package as a user installs it: it must carry the adapter's udev rule where udev
# reads it, a rule udev can parse that lets the logged-in user in and keeps ModemManager off,
# and the scripts that reload udev's rules.
set -euo pipefail
deb=$(ls "$1"/*.deb)
rules=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The rule's syntax: every line is comma-separated KEY{attr}OP"value" pairs with a key and an
# operator udev knows (udevadm verify exists only from systemd 253 on; used when present).
check_rules() {
    awk '
        /^[[:space:]]*(#|$)/ { next }
        {
            line = $0
            n = 0
            while (length(line) > 0) {
                sub(/^[[:space:]]*/, "", line)
                if (!match(line, /^[A-Z_]+(\{[^}]+\})?(==|!=|\+=|-=|:=|=)"[^"]*"/)) {
                    printf "line %d: cannot parse at: %s\n", NR, line; bad = 1; break
                }
                pair = substr(line, 1, RLENGTH)
                key = pair; sub(/[{=!+:-].*/, "", key)
                if (key !~ /^(ACTION|DEVPATH|KERNEL|KERNELS|NAME|SYMLINK|SUBSYSTEM|SUBSYSTEMS|DRIVER|DRIVERS|ATTR|ATTRS|SYSCTL|ENV|CONST|TAG|TAGS|TEST|PROGRAM|RESULT|OWNER|GROUP|MODE|SECLABEL|OPTIONS|IMPORT|RUN|LABEL|GOTO)$/) {
                    printf "line %d: unknown key %s\n", NR, key; bad = 1
                }
                n++
                line = substr(line, RLENGTH + 1)
                sub(/^[[:space:]]*/, "", line)
                if (length(line) > 0) {
                    if (substr(line, 1, 1) != ",") { printf "line %d: expected a comma at: %s\n", NR, line; bad = 1; break }
                    line = substr(line, 2)
                }
            }
            if (n == 0) bad = 1
        }
        END { exit bad }' "$1"
}
check_rules "$rules" || fail "the udev rule does not parse"
if udevadm verify --help >/dev/null 2>&1; then udevadm verify "$rules" || fail "udevadm verify"; fi
grep -q 'ATTRS{idVendor}=="1a86", ATTRS{idProduct}=="7523".*TAG+="uaccess"' "$rules" ||
    fail "the rule does not give the seat's user the 1a86:7523 adapter"
grep -q 'ENV{ID_MM_DEVICE_IGNORE}="1"' "$rules" || fail "the rule does not keep ModemManager off"
grep -q 'ATTR{idVendor}=="1a86", ATTR{idProduct}=="7523".*ATTR{power/control}="on"' "$rules" ||
    fail "the rule lets the 1a86:7523 adapter autosuspend"
# A parser that accepts anything proves nothing: a broken line must be refused.
printf 'SUBSYSTEM=="tty", ATTRS{idVendor}="1a86" TAG+="uaccess"\n' > "$work/broken.rules"
if check_rules "$work/broken.rules" >/dev/null; then fail "the syntax check accepts a broken rule"; fi

listing=$(dpkg-deb -c "$deb")
grep -q ' \./usr/lib/udev/rules\.d/60-kxt-generator\.rules$' <<<"$listing" ||
    fail "the package does not install /usr/lib/udev/rules.d/60-kxt-generator.rules"
dpkg-deb -x "$deb" "$work/root"
cmp -s "$rules" "$work/root/usr/lib/udev/rules.d/60-kxt-generator.rules" || fail "the packaged rule differs"
dpkg-deb -e "$deb" "$work/control"
for script in postinst postrm; do
    [ -x "$work/control/$script" ] || fail "no $script"
    grep -q 'udevadm control --reload-rules' "$work/control/$script" || fail "$script does not reload udev"
    sh -n "$work/control/$script" || fail "$script is not valid sh"
done
echo "package ok: $(basename "$deb")"
