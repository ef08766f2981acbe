#!/usr/bin/env bash
# Checks of Kolvanta's Debian package that need no display: one check per
# call, named by the first argument, on the package that scripts/package.sh
# made.
#   check_package.sh CHECK DEB VERSION
# CHECK is one of
#   built         the package exists under its name; its control fields
#   contents      exactly the expected files, with their modes and owners;
#                 stripped programs, icons of the right sizes, compressed
#                 pages, the desktop entry and metadata naming each other
#   depends       Depends is what dpkg-shlibdeps computes for the programs,
#                 and names GLFW 3, GL and GLU
#   lintian       no error and no warning (its whole output is printed)
#   validators    desktop-file-validate and appstreamcli validate --no-net
#                 say nothing
#   manpages      both pages format with groff's and man's warnings on and
#                 none printed; kolvanta(1) shows the three messages
#   apt-simulate  apt-get install --simulate resolves the package here
# Prints "PASS <check>" and exits 0, or says what is wrong and exits 1.
set -euo pipefail
# Under pipefail a reader that stops early (grep -q, head) can fail its
# writer with SIGPIPE, depending on timing: output that is searched is
# taken whole into a variable first.

check=$1
deb=$2
version=$3

fail() {
    echo "FAIL $check: $*" >&2
    exit 1
}

[ -f "$deb" ] || fail "$deb does not exist (scripts/package.sh makes it)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The files where dpkg-shlibdeps expects a package's: in debian/<package>,
# beside its DEBIAN directory.
root=$tmp/debian/kolvanta
mkdir -p "$root/DEBIAN"
dpkg-deb -x "$deb" "$root"

field() { dpkg-deb --field "$deb" "$1"; }

# Files of the package (not directories) and their modes.
expected_files="\
-rwxr-xr-x ./usr/bin/kolvanta
-rwxr-xr-x ./usr/bin/kolvanta-fs
-rw-r--r-- ./usr/share/applications/kolvanta.desktop
-rw-r--r-- ./usr/share/doc/kolvanta/changelog.gz
-rw-r--r-- ./usr/share/doc/kolvanta/copyright
-rw-r--r-- ./usr/share/icons/hicolor/128x128/apps/kolvanta.png
-rw-r--r-- ./usr/share/icons/hicolor/256x256/apps/kolvanta.png
-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/kolvanta.png
-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/kolvanta.svg
-rw-r--r-- ./usr/share/man/man1/kolvanta-fs.1.gz
-rw-r--r-- ./usr/share/man/man1/kolvanta.1.gz
-rw-r--r-- ./usr/share/metainfo/org.example.kolvanta.metainfo.xml"

case $check in
built)
    arch=$(dpkg --print-architecture)
    [ "$(basename "$deb")" = "kolvanta_${version}_${arch}.deb" ] ||
        fail "unexpected file name $(basename "$deb")"
    while read -r name want; do
        got=$(field "$name")
        [ "$got" = "$want" ] || fail "$name is '$got', expected '$want'"
    done <<EOF
Package kolvanta
Version $version
Architecture $arch
Section education
Priority optional
EOF
    field Maintainer | grep -Eq '^[^<>]+ <[^@<> ]+@[^@<> ]+>$' ||
        fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
    # A short description, then a long one of at least one paragraph.
    description=$(field Description)
    summary=$(head -n 1 <<<"$description")
    [ -n "$summary" ] && [ ${#summary} -le 80 ] || fail "short description '$summary'"
    [ "$(wc -l <<<"$description")" -ge 4 ] || fail "long description too short: $description"
    ;;

contents)
    listing=$(dpkg-deb --contents "$deb")
    echo "$listing"
    # Every member belongs to root, every directory is drwxr-xr-x.
    awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' <<<"$listing" ||
        fail "members not owned by root/root"
    awk '/^d/ && $1 != "drwxr-xr-x" { print; bad = 1 } END { exit bad }' <<<"$listing" ||
        fail "directories with other modes than drwxr-xr-x"
    files=$(awk '!/^d/ { print $1, $6 }' <<<"$listing" | sort -k2)
    diff -u <(echo "$expected_files") <(echo "$files") ||
        fail "files differ from the expected list (- expected, + in the package)"

    for program in kolvanta kolvanta-fs; do
        file -b "$root/usr/bin/$program" | grep -q '^ELF .*, stripped$' ||
            fail "$program is not a stripped ELF program: $(file -b "$root/usr/bin/$program")"
    done
    for size in 48 128 256; do
        png=$root/usr/share/icons/hicolor/${size}x$size/apps/kolvanta.png
        file -b "$png" | grep -q "^PNG image data, $size x $size," ||
            fail "${size}x$size icon is $(file -b "$png")"
    done
    for gz in "$root"/usr/share/man/man1/*.gz "$root/usr/share/doc/kolvanta/changelog.gz"; do
        gzip -t "$gz" || fail "$gz is not a valid gzip file"
    done
    newest=$(zcat "$root/usr/share/doc/kolvanta/changelog.gz")
    grep -q "^kolvanta ($version) " <<<"${newest%%$'\n'*}" ||
        fail "the changelog's newest entry is not $version"
    head -n 1 "$root/usr/share/doc/kolvanta/copyright" |
        grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "copyright is not in the machine-readable format"
    grep -qx 'License: Expat' "$root/usr/share/doc/kolvanta/copyright" &&
        grep -q '^ Permission is hereby granted, free of charge' \
            "$root/usr/share/doc/kolvanta/copyright" ||
        fail "copyright does not give the Expat (MIT) licence with its text"

    # The desktop entry shows the packaged icon and starts the packaged
    # programs; the metadata launches that entry and names this version.
    desktop=$root/usr/share/applications/kolvanta.desktop
    for line in Icon=kolvanta Exec=kolvanta Exec=kolvanta-fs Terminal=true \
                "Name=Kolvanta full screen"; do
        grep -qx "$line" "$desktop" || fail "kolvanta.desktop lacks the line '$line'"
    done
    metainfo=$root/usr/share/metainfo/org.example.kolvanta.metainfo.xml
    grep -q '<launchable type="desktop-id">kolvanta.desktop</launchable>' "$metainfo" ||
        fail "the metadata does not launch kolvanta.desktop"
    grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"/>" \
        "$metainfo" || fail "the metadata's release is not $version with a date"
    grep -q '<project_license>MIT</project_license>' "$metainfo" ||
        fail "the metadata does not name the project's licence, MIT"
    for page in kolvanta kolvanta-fs; do
        grep -q 'MIT' <<<"$(zcat "$root/usr/share/man/man1/$page.1.gz")" ||
            fail "the manual page $page(1) does not give the licence"
    done
    ;;

depends)
    depends=$(field Depends)
    echo "Depends: $depends"
    # What dpkg-shlibdeps computes from the packaged programs, now.
    printf 'Source: kolvanta\n\nPackage: kolvanta\nArchitecture: any\n' >"$tmp/debian/control"
    computed=$(cd "$tmp" && dpkg-shlibdeps -O debian/kolvanta/usr/bin/kolvanta \
        debian/kolvanta/usr/bin/kolvanta-fs)
    [ "shlibs:Depends=$depends" = "$computed" ] ||
        fail "Depends differs from dpkg-shlibdeps' $computed"
    # GLFW 3, GL (libGL.so.1 or GLVND's libOpenGL.so.0) and GLU, each as a
    # dependency of its own (an entry between commas, maybe with alternatives).
    for wanted in "libglfw3" "libgl1|libopengl0" "libglu1-mesa|libglu1"; do
        sed 's/, */\n/g' <<<"$depends" | grep -Eq "^($wanted)( |$)" ||
            fail "Depends names none of $wanted"
    done
    ;;

lintian)
    # Lintian reads the package's own overrides, if any, from the package.
    set +e
    output=$(lintian --info --display-info --pedantic --fail-on error,warning "$deb" 2>&1)
    status=$?
    set -e
    echo "$output"
    [ $status -eq 0 ] || fail "lintian reports errors or warnings (status $status)"
    ;;

validators)
    output=$(desktop-file-validate "$root/usr/share/applications/kolvanta.desktop" 2>&1) ||
        fail "desktop-file-validate: $output"
    [ -z "$output" ] || fail "desktop-file-validate: $output"
    set +e
    output=$(appstreamcli validate --no-net --pedantic \
        "$root/usr/share/metainfo/org.example.kolvanta.metainfo.xml" 2>&1)
    status=$?
    set -e
    echo "$output"
    [ $status -eq 0 ] || fail "appstreamcli validate failed (status $status)"
    ! grep -Eq '^[EWIP]: ' <<<"$output" || fail "appstreamcli validate reports issues"
    ;;

manpages)
    for page in kolvanta kolvanta-fs; do
        gz=$root/usr/share/man/man1/$page.1.gz
        output=$(zcat "$gz" | LC_ALL=C.UTF-8 MANROFFSEQ='' groff -man -Tutf8 -ww -z 2>&1)
        [ -z "$output" ] || fail "groff on $page.1: $output"
        output=$(LC_ALL=C.UTF-8 MANROFFSEQ='' man --warnings -l "$gz" 2>&1 >/dev/null)
        [ -z "$output" ] || fail "man --warnings on $page.1: $output"
    done
    # The page as a reader sees it, one line per output line, spaces trimmed.
    text=$(LC_ALL=C.UTF-8 MANWIDTH=100 man --nh --nj -l "$root/usr/share/man/man1/kolvanta.1.gz" |
        col -bx | sed 's/^ *//; s/ *$//')
    while read -r line; do
        grep -Fqx -- "$line" <<<"$text" || fail "kolvanta(1) has no line '$line'"
    done <<'EOF'
NAME
SYNOPSIS
DESCRIPTION
CONTROLS
EXIT STATUS
kolvanta-fs
Nema preseka!
Presek je tacka:
(0.000000, -1.000000, 0.000000)
Presek je duz:
(-2.500000, 0.000000, 0.000000) -> (2.500000, 0.000000, 0.000000)
EOF
    # The footer: the version, and a real date.
    footer=$(tail -n 1 <<<"$text")
    grep -q "^Kolvanta $version " <<<"$footer" || fail "kolvanta(1)'s footer is '$footer'"
    date=$(grep -Eo '[0-9]{4}-[0-9]{2}-[0-9]{2}' <<<"$footer") &&
        [ "$(date -u -d "$date" +%F 2>/dev/null)" = "$date" ] ||
        fail "kolvanta(1)'s footer has no valid date: '$footer'"
    for fragment in "printed on the next line as (x, y, z)." \
                    "printed on the next line as (x, y, z) -> (x, y, z)."; do
        grep -Fq -- "$fragment" <<<"$(tr '\n' ' ' <<<"$text" | tr -s ' ')" ||
            fail "kolvanta(1) does not say '$fragment'"
    done
    text=$(LC_ALL=C.UTF-8 MANWIDTH=100 man -l "$root/usr/share/man/man1/kolvanta-fs.1.gz" | col -bx)
    grep -q 'kolvanta(1)' <<<"$text" || fail "kolvanta-fs(1) does not point to kolvanta(1)"
    ;;

apt-simulate)
    set +e
    output=$(apt-get install --simulate "$(realpath "$deb")" 2>&1)
    status=$?
    set -e
    echo "$output"
    [ $status -eq 0 ] || fail "apt-get install --simulate failed (status $status)"
    grep -Eq "^Inst kolvanta |^kolvanta is already the newest version \($version\)" \
        <<<"$output" || fail "apt-get would not install kolvanta"
    ;;

*)
    fail "unknown check"
    ;;
esac
echo "PASS $check"
