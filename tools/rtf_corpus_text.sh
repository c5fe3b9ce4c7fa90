#!/bin/sh
# LibreOffice's text of every RTF file of a corpus, the reference the RTF import is compared with:
#   tools/rtf_corpus_text.sh [corpus-folder] [out-folder]
# (by default ../shared/corpus/rtf beside the project and build/tests/rtf-corpus-text, where the
# corpus test looks). Writes out-folder/<sub-folder>/<name>.txt, UTF-8, for each <sub-folder>/<name>.rtf;
# a file LibreOffice cannot load gets an empty <name>.unreadable instead. A fragment without the
# "{\rtf" header, which LibreOffice would take for plain text, is read inside a header. Texts newer than their file
# are kept, so a second run converts nothing. One soffice call per sub-folder (a start of LibreOffice
# costs seconds), with its own profile so that it never meets an office already running.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
corpus=${1:-$here/../shared/corpus/rtf}
out=${2:-${ORVELLA_BUILD_DIR:-$here/build}/tests/rtf-corpus-text}
command -v soffice >/dev/null || { echo "soffice is not installed (debian-packages.txt names it)" >&2; exit 1; }
[ -d "$corpus" ] || { echo "no corpus at $corpus" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
profile="$out/.profile"
for folder in "$corpus"/*/; do
    sub=$(basename "$folder")
    mkdir -p "$out/$sub"
    list="$out/$sub/.todo"
    : >"$list"
    for file in "$folder"*.rtf; do
        [ -f "$file" ] || continue
        name=$(basename "$file" .rtf)
        text="$out/$sub/$name.txt"
        [ -f "$text" ] && [ "$text" -nt "$file" ] && continue
        [ -f "$out/$sub/$name.unreadable" ] && [ "$out/$sub/$name.unreadable" -nt "$file" ] && continue
        first=$(head -c 256 "$file" | LC_ALL=C sed '1s/^\xEF\xBB\xBF//' | LC_ALL=C tr -d ' \t\r\n' | head -c 5)
        if [ "$first" = '{\rtf' ]; then
            printf '%s\n' "$file" >>"$list"
        else
            # LibreOffice takes a fragment without the header for plain text: it reads the
            # fragment inside a header of its own, made for the conversion and removed after it.
            mkdir -p "$out/$sub/.fragments"
            { printf '{\\rtf1\\ansi\n'; cat "$file"; printf '\n}'; } >"$out/$sub/.fragments/$name.rtf"
            printf '%s\n' "$out/$sub/.fragments/$name.rtf" >>"$list"
        fi
    done
    if [ -s "$list" ]; then
        # The names go over as arguments; none of them holds a newline.
        tr '\n' '\0' <"$list" | xargs -0 soffice "-env:UserInstallation=file://$profile" --headless \
            --convert-to "txt:Text (encoded):UTF8" --outdir "$out/$sub" >/dev/null 2>&1 || true
        while IFS= read -r file; do
            name=$(basename "$file" .rtf)
            file="$folder$name.rtf"
            if [ -f "$out/$sub/$name.txt" ] && [ "$out/$sub/$name.txt" -nt "$file" ]; then
                rm -f "$out/$sub/$name.unreadable"
            else
                rm -f "$out/$sub/$name.txt"
                : >"$out/$sub/$name.unreadable"
            fi
        done <"$list"
    fi
    rm -f "$list"
    rm -rf "$out/$sub/.fragments"
done
