#!/usr/bin/env python3
"""Serves the web build (build/web/) for a local try and for the browser check.

Binds to 127.0.0.1 by default (--host 0.0.0.0 lets a phone on the same network in, on purpose
only). Answers with the right type for .wasm and the manifest, gzip-compressed when the browser
accepts it (as a real host would serve it), and without caching, so that a rebuild is seen at once.
"""
import argparse
import functools
import gzip
import http.server
import os
import sys

TYPES = {'.wasm': 'application/wasm', '.js': 'text/javascript', '.data': 'application/octet-stream',
         '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.html': 'text/html; charset=utf-8'}


class Handler(http.server.SimpleHTTPRequestHandler):
    compressed = {}  # (path, mtime) -> gzip bytes

    def log_message(self, fmt, *args):
        if os.environ.get('STRIKELINE_WEB_LOG'):
            super().log_message(fmt, *args)

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], super().guess_type(path))

    def send_head(self):
        path = self.translate_path(self.path.split('?', 1)[0])
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path) or 'gzip' not in self.headers.get('Accept-Encoding', ''):
            return super().send_head()
        key = (path, os.path.getmtime(path))
        body = Handler.compressed.get(key)
        if body is None:
            with open(path, 'rb') as f:
                body = gzip.compress(f.read(), 6)
            Handler.compressed[key] = body
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        import io
        return io.BytesIO(body)

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('--dir', required=True)
    ap.add_argument('--port', type=int, default=8080)
    ap.add_argument('--host', default='127.0.0.1')
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.dir, 'strikeline.wasm')):
        sys.exit('web-serve: no build in %s (scripts/web build)' % a.dir)
    server = http.server.ThreadingHTTPServer((a.host, a.port), functools.partial(Handler, directory=a.dir))
    print('web-serve: http://%s:%d/' % (a.host, server.server_address[1]), flush=True)
    server.serve_forever()


if __name__ == '__main__':
    main()
