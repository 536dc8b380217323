#!/usr/bin/env bash
# Builds wordlist/wordlist.txt, the nine-letter words that the cube faces hide, from Debian's
# word lists (packages wamerican and wbritish), and copies the SCOWL notice beside it.
# Only lines of exactly nine lower-case letters a-z are kept: no capitals (names), no
# apostrophes, no accented letters.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sources=(/usr/share/dict/american-english /usr/share/dict/british-english)
notice=/usr/share/doc/wamerican/copyright

for f in "${sources[@]}" "$notice"; do
  if [ ! -r "$f" ]; then
    echo "make_wordlist: $f is missing (install wamerican and wbritish)" >&2
    exit 1
  fi
done

out="$root/wordlist/wordlist.txt"
mkdir -p "$root/wordlist"
LC_ALL=C grep -hE '^[a-z]{9}$' "${sources[@]}" | LC_ALL=C sort -u > "$out.tmp"
mv "$out.tmp" "$out"
cp "$notice" "$root/wordlist/COPYRIGHT"
echo "make_wordlist: $(wc -l < "$out") words in $out"
