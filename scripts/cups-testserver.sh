#!/usr/bin/env bash
# A throwaway CUPS scheduler with a PDF queue on loopback for the tests.
#   cups-testserver.sh start DIR PORT   scheduler on 127.0.0.1:PORT, queue
#                                       "velmarisk-pdf" (default), finished
#                                       PDFs in DIR/pdf
#   cups-testserver.sh stop DIR         stop the scheduler and remove DIR
# The cups-pdf backend reads its settings only from /etc/cups/cups-pdf.conf,
# so the scheduler runs in a private mount namespace with DIR/etc bind-mounted
# over /etc/cups: the system's /etc stays untouched. Needs root (the backend
# runs as root, and so does unshare).
set -euo pipefail
cmd=${1:?start|stop}
dir=${2:?Verzeichnis}
queue=velmarisk-pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

case "$cmd" in
  start)
    port=${3:?Port}
    for b in cupsd lpadmin lpstat unshare; do
      command -v "$b" >/dev/null || [ -x "/usr/sbin/$b" ] || { echo "cups-testserver: $b fehlt" >&2; exit 3; }
    done
    [ -f "$ppd" ] || { echo "cups-testserver: $ppd fehlt (printer-driver-cups-pdf)" >&2; exit 3; }
    [ "$(id -u)" -eq 0 ] || { echo "cups-testserver: braucht root (cups-pdf-Backend, unshare)" >&2; exit 3; }
    mkdir -p "$dir"/{etc/ppd,etc/ssl,spool/tmp,state,cache,log,pdf,cups-pdf-spool}
    # Filters run as lp: they must reach the spool and the temporary files.
    chmod 0755 "$dir" "$dir"/*
    chmod 1777 "$dir/spool/tmp" "$dir/pdf"
    chown root:lp "$dir/spool" "$dir/cache" "$dir/state"
    chmod 0710 "$dir/spool"
    chmod 0770 "$dir/cache" "$dir/state"
    cat >"$dir/etc/cupsd.conf" <<EOF
Listen 127.0.0.1:$port
LogLevel warn
MaxLogSize 0
WebInterface No
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
MaxJobs 0
PreserveJobHistory No
<Location />
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Location /admin>
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow from 127.0.0.1
  </Limit>
</Policy>
EOF
    cat >"$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
StateDir $dir/state
CacheDir $dir/cache
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
SystemGroup root
User lp
Group lp
EOF
    cat >"$dir/etc/cups-pdf.conf" <<EOF
Out $dir/pdf
Spool $dir/cups-pdf-spool
AnonDirName $dir/pdf
Label 1
TitlePref 1
UserUMask 0022
Grp lp
LogType 1
EOF
    # Private namespace: /etc/cups is the test's folder for the scheduler and
    # every backend it starts.
    unshare --mount --propagation private \
      sh -c "mount --bind '$dir/etc' /etc/cups && exec cupsd -f -c '$dir/etc/cupsd.conf' -s '$dir/etc/cups-files.conf'" \
      >"$dir/log/cupsd.out" 2>&1 &
    pid=$!
    echo "$pid" >"$dir/cupsd.pid"
    export CUPS_SERVER=127.0.0.1:$port
    # Up to a minute on a busy machine; a scheduler that died (port taken)
    # ends the wait, and an answer then would come from someone else's.
    for _ in $(seq 1 600); do
      kill -0 "$pid" 2>/dev/null || break
      if lpstat -r >/dev/null 2>&1; then break; fi
      sleep 0.1
    done
    if ! kill -0 "$pid" 2>/dev/null || ! lpstat -r >/dev/null 2>&1; then
      cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null
      exit 1
    fi
    lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" -o pdftops-renderer-default=pdftocairo
    lpadmin -d "$queue"
    cupsenable "$queue" 2>/dev/null || true
    cupsaccept "$queue" 2>/dev/null || true
    ;;
  stop)
    if [ -f "$dir/cupsd.pid" ]; then
      pid=$(cat "$dir/cupsd.pid")
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    rm -rf "$dir"
    ;;
  *)
    echo "cups-testserver: start|stop" >&2
    exit 2
    ;;
esac
