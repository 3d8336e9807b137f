#!/usr/bin/env bash
# The library panel end to end: the program with the simulated OX 2, run by scripts/run beside a Python client
# that waits for the library's folders, and the per-model settings file read again after SIGTERM, with the
# mixer's snapshot that the library writes into it. Everything lives in a temporary tree (HOME and XDG_* point
# there) and talks over loopback only.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../../../.." && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"

source "$root/tests/support/e2e_tree.sh"
e2e_enter_tree library-e2e "$@"
# The OX 2's per-model settings, beside the folder of the application's own ('Apps'); the library lies in the
# documents folder under the model text the simulator reports.
export VELTARON_E2E_SETTINGS="$XDG_CONFIG_HOME/Veltaron/Orvantix YVM/OX 2.xml"
export VELTARON_E2E_LIBRARY="$HOME/Documents/Veltaron/OrvantixYVM/Library/OX2"

"$root/scripts/run" --with python3 "$here/library_client.py" running
python3 "$here/library_client.py" saved
