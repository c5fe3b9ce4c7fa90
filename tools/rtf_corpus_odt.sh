#!/bin/sh
# LibreOffice's own reading of some RTF files of a corpus, as the ODT it converts each to:
#   tools/rtf_corpus_odt.sh out-folder file.rtf...
# Writes out-folder/<sub-folder>/<name>.content.xml and <name>.styles.xml (the ODT's members)
# for each <sub-folder>/<name>.rtf, the files read where they are; a file LibreOffice cannot
# convert gets an empty <name>.unreadable instead. Members newer than their file are kept, so a
# second run converts nothing. One soffice call per sub-folder, with its own profile so that it
# never meets an office already running.
set -eu
[ $# -ge 1 ] || { echo "usage: $0 out-folder file.rtf..." >&2; exit 2; }
out=$1
shift
command -v soffice >/dev/null || { echo "soffice is not installed (debian-packages.txt names it)" >&2; exit 1; }
command -v bsdtar >/dev/null || { echo "bsdtar is not installed (debian-packages.txt names libarchive-tools)" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
todo="$out/.todo"
: >"$todo"
for file in "$@"; do
    sub=$(basename "$(dirname "$file")")
    name=$(basename "$file" .rtf)
    content="$out/$sub/$name.content.xml"
    [ -f "$content" ] && [ "$content" -nt "$file" ] && continue
    [ -f "$out/$sub/$name.unreadable" ] && [ "$out/$sub/$name.unreadable" -nt "$file" ] && continue
    printf '%s\t%s\n' "$sub" "$file" >>"$todo"
done
for sub in $(cut -f1 "$todo" | sort -u); do
    mkdir -p "$out/$sub/.odt"
    # The names go over as arguments; none of them holds a newline or a tab.
    awk -F '\t' -v s="$sub" '$1 == s { print $2 }' "$todo" | tr '\n' '\0' \
        | xargs -0 soffice "-env:UserInstallation=file://$out/.profile" --headless --convert-to odt \
              --outdir "$out/$sub/.odt" >/dev/null 2>&1 || true
    awk -F '\t' -v s="$sub" '$1 == s { print $2 }' "$todo" | while IFS= read -r file; do
        name=$(basename "$file" .rtf)
        odt="$out/$sub/.odt/$name.odt"
        if [ -f "$odt" ] && bsdtar -xOf "$odt" content.xml >"$out/$sub/$name.content.xml" \
            && bsdtar -xOf "$odt" styles.xml >"$out/$sub/$name.styles.xml"; then
            rm -f "$out/$sub/$name.unreadable"
        else
            rm -f "$out/$sub/$name.content.xml" "$out/$sub/$name.styles.xml"
            : >"$out/$sub/$name.unreadable"
        fi
    done
    rm -rf "$out/$sub/.odt"
done
rm -f "$todo"
