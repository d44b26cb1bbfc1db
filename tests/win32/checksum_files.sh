#!/usr/bin/env bash
# Makes the files win32.checksums reads, with their digests as the system's
# tools give them: random files of 0 bytes, 1 byte and a few MiB in DIR, and
# DIR/digests.txt with one line per file:
#   NAME CRC32 MD5 SHA1 SHA256 SHA512
# (CRC-32 from Python's zlib, the others from md5sum, sha1sum, sha256sum and
# sha512sum).
set -euo pipefail
dir=$1
rm -rf "$dir"
mkdir -p "$dir"
head -c 0 /dev/urandom >"$dir/empty.bin"
head -c 1 /dev/urandom >"$dir/one.bin"
head -c $((3 * 1024 * 1024 + 5)) /dev/urandom >"$dir/three-mib.bin"
: >"$dir/digests.txt.part"
for f in empty.bin one.bin three-mib.bin; do
  crc=$(python3 -c 'import sys, zlib; print("%08x" % zlib.crc32(open(sys.argv[1], "rb").read()))' "$dir/$f")
  line="$f $crc"
  for tool in md5sum sha1sum sha256sum sha512sum; do
    line="$line $($tool "$dir/$f" | cut -d' ' -f1)"
  done
  echo "$line" >>"$dir/digests.txt.part"
done
mv "$dir/digests.txt.part" "$dir/digests.txt"
cat "$dir/digests.txt"
