#!/bin/bash
# Prints the fenced block of a Markdown file whose first line is "# NAME" (the file a reader saves
# it as). Usage: doc_block.sh DOC NAME
awk -v first="# $2" '
  /^```/ { fenced = !fenced; if (!fenced && taking) exit; opened = fenced; next }
  opened { opened = 0; taking = ($0 == first) }
  taking { print; found = 1 }
  END { exit found ? 0 : 1 }
' "$1" || { echo "no block starting with '# $2' in $1" >&2; exit 1; }
