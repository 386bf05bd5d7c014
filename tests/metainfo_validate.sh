#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The software-centre description as this machine's appstream reads it,
# with no issue at all. It names its developer both ways: <developer>,
# which appstream 1.0 reads and 0.16 does not know, and <developer_name>,
# which 0.16 reads and 1.0 calls deprecated; each version checks the
# description without the form it does not read.
# Usage: metainfo_validate.sh APPSTREAMCLI METAINFO
set -euo pipefail
appstreamcli=$1
metainfo=$2
version=$("$appstreamcli" --version | awk '/AppStream version/ { print $NF }')
[[ -n $version ]] || { echo "FAIL: $appstreamcli gave no version"; exit 1; }
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
# Under its own name, which the validator holds against the component's id.
checked=$copy/$(basename "$metainfo")
if dpkg --compare-versions "$version" ge 1.0; then
    sed '/<developer_name[ >]/d' "$metainfo" >"$checked"
else
    sed '/<developer id=/,/<\/developer>/d' "$metainfo" >"$checked"
fi
echo "AppStream $version"
"$appstreamcli" validate --no-net --strict "$checked"
