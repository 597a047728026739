#!/usr/bin/env bash
# under_xvfb.sh CMD...: CMD under a virtual X server, with CMD's own exit status (see xvfb.sh).
. "$(dirname "$0")/xvfb.sh"
under_xvfb "$@"
