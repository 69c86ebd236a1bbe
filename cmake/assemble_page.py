#!/usr/bin/env python3
"""Puts the page together from its template, its style and script, and the program's kolventa.js and
kolventa.wasm (already in --out): index.html loads the program's two files from beside it (for a web
server); kolventa.html carries everything inside, the WebAssembly as base64, so that it opens from disk.
Each is written whole or not at all."""
import argparse
import base64
import gzip
import os
import tempfile
import urllib.parse


# The program's WebAssembly inside the page: gzip-compressed (a third of its size), as base64, unpacked
# by the browser's own gzip (DecompressionStream).
WASM_INSIDE = """(() => {
  const text = atob('@WASM@');
  const packed = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) packed[i] = text.charCodeAt(i);
  // Compiled while the rest of the page is read.
  const compiled = new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip')))
    .arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  Module.instantiateWasm = (imports, receive) => {
    compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch((error) => Module.page.failed(error));
    return {};
  };
})();"""


# The page's icon inside it, so that the browser asks for no /favicon.ico: the screen's blue with a
# white К.
ICON = ("data:image/svg+xml," + urllib.parse.quote(
    '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><rect width="16" height="16" fill="#0000a8"/>'
    '<path d="M4 3v10M4 8l7-5M4 8l7 5" stroke="#fff" stroke-width="2" fill="none"/></svg>', safe=""))


def inline_script(code):
    # A script element ends at the first "</script"; nothing inside may read as one.
    return "<script>\n" + code.replace("</script", "<\\/script") + "\n</script>"


def write_whole(path, text):
    folder = os.path.dirname(path)
    fd, temporary = tempfile.mkstemp(dir=folder, prefix=".page-")
    try:
        with os.fdopen(fd, "w", encoding="utf-8") as out:
            out.write(text)
        os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pages", required=True, help="the folder of kolventa.html, .css and _page.js")
    parser.add_argument("--out", required=True, help="the folder of kolventa.js and kolventa.wasm")
    args = parser.parse_args()

    def read(folder, name, mode="r"):
        with open(os.path.join(folder, name), mode, **({} if "b" in mode else {"encoding": "utf-8"})) as f:
            return f.read()

    template = read(args.pages, "kolventa.html")
    style = read(args.pages, "kolventa.css")
    page_script = read(args.pages, "kolventa_page.js")
    program = read(args.out, "kolventa.js")
    wasm = read(args.out, "kolventa.wasm", "rb")

    # Nothing is fetched but the page's own files; no request goes anywhere else.
    common = ("default-src 'none'; script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'; "
              "style-src 'unsafe-inline'; img-src data: blob:; form-action 'none'; base-uri 'none'")
    template = template.replace("@ICON@", ICON)
    served = (template.replace("@POLICY@", common + "; connect-src 'self'")
              .replace("@STYLE@", style)
              .replace("@SCRIPTS@", inline_script(page_script) + '\n<script src="kolventa.js"></script>'))
    single = (template.replace("@POLICY@", common + "; connect-src 'none'")
              .replace("@STYLE@", style)
              .replace("@SCRIPTS@", inline_script(page_script) + "\n" +
                       inline_script(WASM_INSIDE.replace("@WASM@", base64.b64encode(gzip.compress(wasm, 9, mtime=0))
                                                         .decode("ascii"))) + "\n" +
                       inline_script(program)))
    write_whole(os.path.join(args.out, "index.html"), served)
    write_whole(os.path.join(args.out, "kolventa.html"), single)


if __name__ == "__main__":
    main()
