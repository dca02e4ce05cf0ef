#!/usr/bin/python3
"""SMTP servers on loopback for the mail tests (python3-aiosmtpd).

  smtp-testserver.py ABLAGE [--bis-stdin-endet]

Starts, each on a free port of 127.0.0.1:
  ablage      stores every message as ABLAGE/<n>.eml (the bytes received, written
              under a temporary name and renamed) with the envelope beside it
              in ABLAGE/<n>.json; the .eml appears last
  fehler      by recipient: "abgelehnt*@..." refused with 550 at RCPT,
              "abbruch*@..." connection closed in the middle of DATA,
              "ablehnung*@..." refused with 554 at the end of DATA;
              any other recipient is accepted and dropped
  zweifehler  answers EHLO and HELO with errors (two error replies in one send)
  tls         like ablage, but offers STARTTLS with a self-signed certificate
              (only when openssl is there)
Prints one line "ablage=PORT fehler=PORT zweifehler=PORT tls=PORT" once all
listen, then runs until it is terminated (or, with --bis-stdin-endet, until
its standard input closes: a test that dies takes its servers with it).
"""
import asyncio
import itertools
import json
import logging
import os
import shutil
import signal
import ssl
import subprocess
import sys
import tempfile

from aiosmtpd.smtp import SMTP

HOST = "127.0.0.1"


class Ablage:
    def __init__(self, verzeichnis):
        self.verzeichnis = verzeichnis
        self.zaehler = itertools.count(1)

    async def handle_DATA(self, server, session, envelope):
        n = next(self.zaehler)
        while os.path.exists(os.path.join(self.verzeichnis, f"{n}.eml")):
            n = next(self.zaehler)
        umschlag = {"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos}
        with open(os.path.join(self.verzeichnis, f"{n}.json"), "w") as f:
            json.dump(umschlag, f)
        fd, tmp = tempfile.mkstemp(dir=self.verzeichnis, prefix=".eingang-")
        with os.fdopen(fd, "wb") as f:
            f.write(envelope.original_content)
        os.rename(tmp, os.path.join(self.verzeichnis, f"{n}.eml"))
        return "250 2.0.0 Nachricht angenommen"


class Fehler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("abgelehnt"):
            return "550 5.1.1 Empfaenger unbekannt"
        envelope.rcpt_tos.append(address)
        return "250 2.1.5 OK"

    async def handle_DATA(self, server, session, envelope):
        if any(a.lower().startswith("ablehnung") for a in envelope.rcpt_tos):
            return "554 5.6.0 Nachricht abgelehnt"
        return "250 2.0.0 OK"


class FehlerSmtp(SMTP):
    async def smtp_DATA(self, arg):
        if any(a.lower().startswith("abbruch") for a in self.envelope.rcpt_tos):
            await self.push("354 End data with <CR><LF>.<CR><LF>")
            await self._reader.readline()
            self.transport.close()
            return
        await super().smtp_DATA(arg)


class ZweiFehlerSmtp(SMTP):
    async def smtp_EHLO(self, arg):
        await self.push("502 5.5.1 EHLO nicht erlaubt")

    async def smtp_HELO(self, arg):
        await self.push("554 5.7.1 Zugang verweigert")


def zertifikat(verzeichnis):
    schluessel = os.path.join(verzeichnis, "tls.key")
    zert = os.path.join(verzeichnis, "tls.crt")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=127.0.0.1", "-keyout", schluessel, "-out", zert],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(zert, schluessel)
    return ctx


async def main(ablage, stdin_beobachten):
    loop = asyncio.get_running_loop()
    ports = {}

    async def starten(name, fabrik):
        server = await loop.create_server(fabrik, HOST, 0)
        ports[name] = server.sockets[0].getsockname()[1]
        return server

    servers = [
        await starten("ablage", lambda: SMTP(Ablage(ablage), hostname="velmarisk-ablage")),
        await starten("fehler", lambda: FehlerSmtp(Fehler(), hostname="velmarisk-fehler")),
        await starten("zweifehler", lambda: ZweiFehlerSmtp(Ablage(ablage), hostname="velmarisk-zweifehler")),
    ]
    tlsdir = tempfile.mkdtemp(prefix="velmarisk-smtptls.")
    try:
        ctx = zertifikat(tlsdir)
        tlsablage = os.path.join(ablage, "tls")
        os.makedirs(tlsablage, exist_ok=True)
        servers.append(await starten(
            "tls", lambda: SMTP(Ablage(tlsablage), hostname="velmarisk-tls", tls_context=ctx)))
    except (OSError, subprocess.CalledProcessError):
        pass
    finally:
        # The context holds key and certificate; the files are not needed.
        shutil.rmtree(tlsdir, ignore_errors=True)
    print(" ".join(f"{k}={v}" for k, v in ports.items()), flush=True)

    ende = asyncio.Event()
    loop.add_signal_handler(signal.SIGTERM, ende.set)
    loop.add_signal_handler(signal.SIGINT, ende.set)
    if stdin_beobachten:
        loop.add_reader(sys.stdin.fileno(), lambda: ende.set() if not sys.stdin.buffer.read1(4096) else None)
    await ende.wait()
    for s in servers:
        s.close()


if __name__ == "__main__":
    argumente = [a for a in sys.argv[1:] if a != "--bis-stdin-endet"]
    if len(argumente) != 1:
        sys.exit(__doc__)
    os.makedirs(argumente[0], exist_ok=True)
    # Refused handshakes and dropped connections are what the tests want.
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    asyncio.run(main(argumente[0], "--bis-stdin-endet" in sys.argv[1:]))
