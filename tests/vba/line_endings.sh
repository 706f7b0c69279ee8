#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The VBA editor imports a module only when its lines end in CR LF: a module
# with bare line feeds arrives as one long line of errors.
if grep -nv $'\r$' "$1"; then
  echo "$1: the lines above end in a bare line feed" >&2
  exit 1
fi
