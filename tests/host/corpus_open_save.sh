#!/bin/sh
# corpus_open_save.sh DAE_HOST CORPUS OUT SHARD SHARDS: every corpus document of this shard is
# opened through the module as the host does and its 3D layer saved back. A document may be
# refused (exit 1, one line); a crash, a hang or a sanitizer report fails the shard.
host=$1 corpus=$2 out=$3 shard=$4 shards=$5
mkdir -p "$out"
status=0
index=0
find "$corpus" -name '*.dae' | LC_ALL=C sort > "$out/list.$shard"
while IFS= read -r document; do
  index=$((index + 1))
  [ $((index % shards)) -eq "$shard" ] || continue
  log="$out/$shard.log"
  timeout 120 "$host" --save-from "$document" "$out/saved-$shard.dae" > "$log" 2>&1
  rc=$?
  if [ $rc -gt 1 ] || grep -q 'Sanitizer\|runtime error' "$log"; then
    echo "exit $rc: $document"
    tail -5 "$log"
    status=1
  fi
done < "$out/list.$shard"
exit $status
