"""Fails when a source includes a folder that stands below its own in CMakeLists.txt, or a system header that only
the platform layer may know."""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PUBLIC = "Ostrel/include"
# What kernels and C++ both read: constants written once, in GLSL that is C++ as well.
SHARED_GLSL = "Shaders/common"
PLATFORM_HEADERS = re.compile(r"X11/|sys/|fontconfig/|(windows|unistd|dlfcn|fcntl|ft2build|GLFW/glfw3native)\.h")


def folder_order():
    folders = re.findall(r"^ostrel_(?:folder|platform)\(\S+\s+(\S+)", (ROOT / "CMakeLists.txt").read_text(), re.M)
    folders.insert(folders.index("Ostrel/host"), PUBLIC)
    return folders + ["Ostrel/OstrelDll"]


def faults():
    order = folder_order()
    for rank, folder in enumerate(order):
        allowed = [PUBLIC] if folder == PUBLIC else order[: rank + 1]
        for source in sorted(path for path in (ROOT / folder).rglob("*") if path.suffix in (".h", ".cpp")):
            for quote, name in re.findall(r'^#\s*include\s*(["<])(.+?)[">]', source.read_text(), re.M):
                if quote == "<":
                    sound = folder == "Platform" or not PLATFORM_HEADERS.match(name)
                elif name.startswith(SHARED_GLSL + "/"):
                    sound = folder not in ("Platform", PUBLIC)
                else:
                    path = f"{PUBLIC}/{name}" if (ROOT / PUBLIC / name).exists() else name
                    sound = any(path.startswith(above + "/") for above in allowed)
                if not sound:
                    yield f"{source.relative_to(ROOT)} must not include {name}"


if __name__ == "__main__":
    sys.exit("\n".join(faults()) or None)
