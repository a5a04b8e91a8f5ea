#!/usr/bin/env python3
"""A real Socket.IO v4 server (python-socketio on aiohttp) for the push tests.

Listens on 127.0.0.1. Every connection and every event received is recorded;
a small control API on the same server reads the record and makes the server
emit:

  GET  /control/log                    -> {"connections": [...], "events": [...], "disconnects": [...]}
  POST /control/emit {"event", "args", "shopId"?}   emit to every client
                                        (to those whose handshake query had
                                        that shopId, when given)
  POST /control/raw {"data"}           send a raw Socket.IO payload to every client
  POST /control/kick                   server-side disconnect of every client

Prints "listening <port>" once ready.
"""
import argparse
import asyncio
import sys
from urllib.parse import parse_qs

import socketio
from aiohttp import web

parser = argparse.ArgumentParser()
parser.add_argument("--port", type=int, default=0)
parser.add_argument("--ping-interval", type=float, default=1.0)
parser.add_argument("--ping-timeout", type=float, default=5.0)
options = parser.parse_args()

sio = socketio.AsyncServer(async_mode="aiohttp", cors_allowed_origins="*",
                           ping_interval=options.ping_interval, ping_timeout=options.ping_timeout)
app = web.Application()
sio.attach(app)

record = {"connections": [], "events": [], "disconnects": []}
queries = {}


@sio.event
async def connect(sid, environ, auth=None):
    query = {k: v[0] for k, v in parse_qs(environ.get("QUERY_STRING", "")).items()}
    queries[sid] = query
    record["connections"].append({"sid": sid, "query": query})


@sio.event
async def disconnect(sid):
    queries.pop(sid, None)
    record["disconnects"].append({"sid": sid})


@sio.on("*")
async def any_event(event, sid, *args):
    record["events"].append({"sid": sid, "event": event, "args": list(args),
                             "shopIdQuery": queries.get(sid, {}).get("shopId")})


async def log(request):
    return web.json_response(record)


def targets(shop_id):
    return [sid for sid, query in queries.items()
            if shop_id is None or query.get("shopId") == shop_id]


async def emit(request):
    body = await request.json()
    args = body.get("args", [])
    for sid in targets(body.get("shopId")):
        await sio.emit(body["event"], tuple(args) if len(args) != 1 else args[0], to=sid)
    return web.json_response({"ok": True})


async def raw(request):
    body = await request.json()
    for sid in list(queries):
        try:
            await sio.eio.send(sid, body["data"])
        except Exception:  # a client that already left
            pass
    return web.json_response({"ok": True})


async def kick(request):
    for sid in list(queries):
        await sio.disconnect(sid)
    return web.json_response({"ok": True})


app.router.add_get("/control/log", log)
app.router.add_post("/control/emit", emit)
app.router.add_post("/control/raw", raw)
app.router.add_post("/control/kick", kick)


async def main():
    runner = web.AppRunner(app)
    await runner.setup()
    site = web.TCPSite(runner, "127.0.0.1", options.port, reuse_address=True)
    await site.start()
    port = site._server.sockets[0].getsockname()[1]
    print("listening", port, flush=True)
    while True:
        await asyncio.sleep(3600)


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
