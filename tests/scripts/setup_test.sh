#!/usr/bin/env bash
# Runs scripts/setup (the first argument) on lists of packages, with stand-ins for dpkg-query and apt-get on
# the PATH that know which packages are installed and which installs would remove one.
set -euo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/bin"
cp "$1" "$work/scripts/setup"

# Installed: the packages named in $INSTALLED.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
[[ " $INSTALLED " == *" ${!#} "* ]] && printf installed
STUB

# A simulated install removes each installed package that $CONFLICTS pairs with one of its packages
# ("new:old ..."), and fails on a package of $UNKNOWN. A real install writes its packages to $LOG.
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
[[ $1 == install ]] || exit 0
simulate=false packages=()
for word in "${@:2}"; do
    case $word in
    -s) simulate=true ;;
    -*) ;;
    *) packages+=("$word") ;;
    esac
done
$simulate || { echo "${packages[*]}" >>"$LOG"; exit 0; }
for package in "${packages[@]}"; do
    [[ " $UNKNOWN " != *" $package "* ]] || { echo "E: Unable to locate package $package" >&2; exit 100; }
    for conflict in $CONFLICTS; do
        if [[ ${conflict%%:*} == "$package" && " $INSTALLED " == *" ${conflict#*:} "* ]]; then
            echo "Remv ${conflict#*:} [1.0]"
        fi
    done
    echo "Inst $package (1.0 Debian:12 [amd64])"
done
STUB
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*

jack="libjack-jackd2-dev | libjack-dev"
jack_conflicts="libjack-dev:jackd2 libjack-dev:libjack-jackd2-0 libjack-jackd2-dev:libjack0"

# Each case: the lines of the list (split at ";"), what is installed, the conflicts and the arguments; then
# what the set-up installs, or "-" for nothing, and the line that it prints last where it has to refuse.
cases=(
    "$jack;librtmidi-dev" "jackd2 libjack-jackd2-0" "$jack_conflicts" ""
    "librtmidi-dev libjack-jackd2-dev" ""

    "$jack;librtmidi-dev" "libjack0" "$jack_conflicts" ""
    "librtmidi-dev libjack-dev" ""

    "$jack;librtmidi-dev" "" "$jack_conflicts" "clang"
    "librtmidi-dev clang libjack-jackd2-dev" ""

    "$jack;librtmidi-dev" "libjack-dev librtmidi-dev" "$jack_conflicts" ""
    "-" ""

    "libnew-dev | libold-dev" "" "" ""
    "libold-dev" ""

    "cmake;jackd2" "libjack0 libjack-dev" "jackd2:libjack-dev jackd2:libjack0" ""
    "-" "jackd2 would remove libjack-dev libjack0"

    "$jack" "libjack0 libjack-jackd2-0" "$jack_conflicts" ""
    "-" "libjack-jackd2-dev would remove libjack0"
)

failed=0 passed=0
for ((i = 0; i < ${#cases[@]}; i += 6)); do
    list=${cases[i]} want_installed=${cases[i + 4]} want_refusal=${cases[i + 5]}
    tr ';' '\n' <<<"$list" >"$work/scripts/packages.txt"
    : >"$work/log"
    read -r -a arguments <<<"${cases[i + 3]}"
    status=0
    said=$(PATH="$work/bin:$PATH" INSTALLED=${cases[i + 1]} CONFLICTS=${cases[i + 2]} UNKNOWN=libnew-dev \
        LOG="$work/log" "$work/scripts/setup" "${arguments[@]}" 2>&1) || status=$?
    installed=$(cat "$work/log")
    refused=
    ((status == 0)) || refused=$(tail -n 1 <<<"$said")
    if [[ ${installed:--} != "$want_installed" || $refused != "$want_refusal" ]]; then
        echo "FAILED: '$list' with '${cases[i + 1]}' installed installs '${installed:--}'; it said:"
        echo "$said"
        ((++failed))
    else
        ((++passed))
    fi
done
echo "$passed passed, $failed failed"
((failed == 0))
