# A release site on 127.0.0.1 for the update-check tests: serves the files of the folder
# given as argument, plus /slow (a description that trickles in forever) and /huge (one far
# larger than any description). Prints its port, then serves until killed.
import http.server
import os
import sys
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        try:
            self.answer()
        except ConnectionError:
            pass  # the client gave up, as it should

    def answer(self):
        if self.path == "/slow":
            self.send_response(200)
            self.end_headers()
            self.wfile.write(b"<?xml version=\"1.0\"?>")
            for _ in range(120):
                self.wfile.write(b" ")
                self.wfile.flush()
                time.sleep(0.25)
        elif self.path == "/huge":
            self.send_response(200)
            self.end_headers()
            chunk = b"<!-- " + b"x" * 65536 + b" -->"
            for _ in range(200):
                self.wfile.write(chunk)
        else:
            super().do_GET()

    def log_message(self, *args):
        pass


os.chdir(sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
