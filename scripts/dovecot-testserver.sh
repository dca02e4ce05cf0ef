#!/usr/bin/env bash
# A throwaway Dovecot IMAP server on loopback for the mail notice tests, and
# a server that takes connections but never says a word (for time-outs).
#   dovecot-testserver.sh start DIR PORT STILLPORT
#       IMAP on 127.0.0.1:PORT with the users below, Maildirs in DIR/mail;
#       the silent server on 127.0.0.1:STILLPORT
#   dovecot-testserver.sh stop DIR      stop both and remove DIR
# Users (password in brackets):
#   anna (Sand2003)   one new message, so "RECENT" is 1
#   bernd (Kies2003)  an empty inbox
#   carl (Ton2003)    an empty inbox
# A test that needs recent mail again drops a file into
# DIR/mail/<user>/Maildir/new (RECENT is cleared only by a SELECT).
set -euo pipefail
cmd=${1:?start|stop}
dir=${2:?Verzeichnis}

case "$cmd" in
  start)
    port=${3:?Port}
    stillport=${4:?Port des stummen Servers}
    dovecot=$(command -v dovecot || echo /usr/sbin/dovecot)
    [ -x "$dovecot" ] || { echo "dovecot-testserver: dovecot fehlt (dovecot-imapd)" >&2; exit 3; }
    mkdir -p "$dir"/{run,state,log,mail}
    if [ "$(id -u)" -eq 0 ]; then
      mailuid=nobody mailgid=nogroup
    else
      mailuid=$(id -un) mailgid=$(id -gn)
    fi
    cat >"$dir/users" <<EOF
anna:{PLAIN}Sand2003::::::
bernd:{PLAIN}Kies2003::::::
carl:{PLAIN}Ton2003::::::
EOF
    for u in anna bernd carl; do
      mkdir -p "$dir/mail/$u/Maildir"/{new,cur,tmp}
    done
    printf 'From: zentrale@example.invalid\r\nTo: anna@example.invalid\r\nSubject: Lieferung\r\n\r\nDie Ware ist da.\r\n' \
      >"$dir/mail/anna/Maildir/new/1000000000.M1P1.velmarisk"
    chown -R "$mailuid:$mailgid" "$dir/mail"
    chmod 0755 "$dir"
    cat >"$dir/dovecot.conf" <<EOF
protocols = imap
listen = 127.0.0.1
base_dir = $dir/run
state_dir = $dir/state
log_path = $dir/log/dovecot.log
info_log_path = $dir/log/dovecot.log
ssl = no
disable_plaintext_auth = no
auth_mechanisms = plain login
auth_failure_delay = 0
# A greeting of this server's own: the start waits for it, not for any
# server that happens to answer on the port.
login_greeting = Velmarisk-Test $(basename "$dir") bereit.
mail_location = maildir:~/Maildir
# No delay after a failed log-in: the first passdb only says "do not wait".
passdb {
  driver = static
  args = noauthenticate nodelay=yes
}
passdb {
  driver = passwd-file
  args = scheme=PLAIN username_format=%u $dir/users
}
userdb {
  driver = static
  args = uid=$mailuid gid=$mailgid home=$dir/mail/%u
}
first_valid_uid = 0
service imap-login {
  inet_listener imap {
    address = 127.0.0.1
    port = $port
  }
  inet_listener imaps {
    port = 0
  }
}
# The per-address penalty after failures would slow later log-ins too.
service anvil {
  unix_listener anvil-auth-penalty {
    mode = 0
  }
}
EOF
    # The master keeps the descriptors it was given: none of the caller's.
    "$dovecot" -c "$dir/dovecot.conf" </dev/null >>"$dir/log/dovecot.log" 2>&1
    # The silent server: takes each connection and never answers.
    python3 - "$stillport" "$dir/still.bereit" >"$dir/log/still.log" 2>&1 <<'EOF' &
import socket, sys, time
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1])))
s.listen(16)
open(sys.argv[2], "w").close()
offen = []
while True:
    c, _ = s.accept()
    offen.append(c)
EOF
    stillpid=$!
    echo "$stillpid" >"$dir/still.pid"
    # Ready when our Dovecot greets on its port (not someone else's server)
    # and the silent server listens; up to a minute on a busy machine.
    for _ in $(seq 600); do
      kill -0 "$stillpid" 2>/dev/null || break
      if [ -e "$dir/still.bereit" ] && grep -qF "Velmarisk-Test $(basename "$dir") bereit." < <(bash -c \
        'exec 3<>"/dev/tcp/127.0.0.1/$1" && read -r -t 10 zeile <&3 && echo "$zeile"' _ "$port" 2>/dev/null); then
        exit 0
      fi
      sleep 0.1
    done
    echo "dovecot-testserver: Server antworten nicht" >&2
    cat "$dir/log/dovecot.log" >&2 || true
    exit 1
    ;;
  stop)
    if [ -f "$dir/dovecot.conf" ]; then
      doveadm -c "$dir/dovecot.conf" stop 2>/dev/null || true
    fi
    if [ -f "$dir/still.pid" ]; then
      kill "$(cat "$dir/still.pid")" 2>/dev/null || true
    fi
    rm -rf "$dir"
    ;;
  *)
    echo "dovecot-testserver: start|stop" >&2
    exit 2
    ;;
esac
