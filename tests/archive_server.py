#!/usr/bin/env python3
"""Serves a folder over HTTP on 127.0.0.1, for zipdata's download tests.

    archive_server.py FOLDER

Prints the port it listens on, then serves until it is killed. A path
under /cut/ sends the named file's headers, its whole length among them,
then only the first half of its bytes, and closes the connection: a
transfer broken off.
"""
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        if not self.path.startswith("/cut/"):
            super().do_GET()
            return
        path = os.path.join(self.directory, self.path[len("/cut/"):])
        with open(path, "rb") as file:
            data = file.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data[: len(data) // 2])
        self.wfile.flush()
        self.close_connection = True

    def log_message(self, format, *args):
        pass


def main():
    handler = functools.partial(Handler, directory=sys.argv[1])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
