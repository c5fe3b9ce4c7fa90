#!/bin/sh
# LibreOffice's text of every RTF file of a corpus, the reference the RTF import is compared with:
#   tools/rtf_corpus_text.sh [corpus-folder] [out-folder]
# (by default ../shared/corpus/rtf beside the project and build/tests/rtf-corpus-text, where the
# corpus test looks). Writes out-folder/<sub-folder>/<name>.txt, UTF-8, for each <sub-folder>/<name>.rtf;
# a file LibreOffice cannot load gets an empty <name>.unreadable instead. Texts newer than their file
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
        printf '%s\n' "$file" >>"$list"
    done
    if [ -s "$list" ]; then
        # The names go over as arguments; none of them holds a newline.
        tr '\n' '\0' <"$list" | xargs -0 soffice "-env:UserInstallation=file://$profile" --headless \
            --convert-to "txt:Text (encoded):UTF8" --outdir "$out/$sub" >/dev/null 2>&1 || true
        while IFS= read -r file; do
            name=$(basename "$file" .rtf)
            if [ -f "$out/$sub/$name.txt" ] && [ "$out/$sub/$name.txt" -nt "$file" ]; then
                rm -f "$out/$sub/$name.unreadable"
            else
                rm -f "$out/$sub/$name.txt"
                : >"$out/$sub/$name.unreadable"
            fi
        done <"$list"
    fi
    rm -f "$list"
done
