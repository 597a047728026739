"""The pictures of the mock-up tools: every generator run into a scratch folder, then any asset path
rasterised on demand from its SVG source (generated or hand-written) with rsvg-convert."""
import base64
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Pictures:
    def __init__(self, scratch):
        gen_dir = os.path.join(scratch, "gen")
        # every generator, so that the pictures other engineers draw show too
        gen_src = os.path.join(ROOT, "assets", "gen")
        for g in sorted(os.listdir(gen_src)):
            if g.endswith(".py") and not g.startswith("_"):
                done = subprocess.run([sys.executable, os.path.join(gen_src, g), gen_dir],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                if done.returncode != 0:
                    sys.stderr.write("generator failed: %s\n" % g)
        self.roots = [gen_dir, os.path.join(ROOT, "assets", "pictures")]
        self.cache = {}

    def get(self, asset):
        """(width, height, data URI) of an asset path, or None when it has no source."""
        if asset not in self.cache:
            self.cache[asset] = self.load(asset)
        return self.cache[asset]

    def load(self, asset):
        for root in self.roots:
            src = os.path.join(root, asset[:-4] + ".svg")
            if os.path.exists(src):
                png = subprocess.run(["rsvg-convert", src], check=True, stdout=subprocess.PIPE).stdout
                w = int.from_bytes(png[16:20], "big")
                h = int.from_bytes(png[20:24], "big")
                return (w, h, "data:image/png;base64," + base64.b64encode(png).decode())
        sys.stderr.write("missing picture: %s\n" % asset)
        return None
