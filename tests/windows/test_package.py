"""What scripts/windows.sh delivers: the zip and the programs in it.

build-windows/kolvanta-<version>-windows-x64.zip holds one folder of the
same name with kolvanta.exe, kolvanta-fs.exe, README.txt and LICENSE.txt
(CR LF line ends, for Windows' editors; the licence is the project's
LICENSE, line for line). The programs, as built and as packed, are
64-bit console programs (so that the report prints in a console) that load
no DLL beyond Windows' own: the C++ run time, libgcc and winpthread are
linked in, and OpenGL and GLU come from Windows' opengl32 and glu32.
"""

import os
import re
import subprocess
import tempfile
import zipfile

import kolvanta_e2e as h

HERE = os.path.dirname(os.path.abspath(__file__))

OBJDUMP = "x86_64-w64-mingw32-objdump"
PROGRAMS = ("kolvanta", "kolvanta-fs")

# DLLs that every 64-bit Windows has in its system directory.
WINDOWS_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "advapi32.dll",
                "msvcrt.dll", "opengl32.dll", "glu32.dll", "ole32.dll", "oleaut32.dll",
                "winmm.dll", "imm32.dll", "dinput8.dll", "xinput1_4.dll", "shcore.dll",
                "dwmapi.dll", "version.dll", "ntdll.dll"}


def check_program(path, label):
    dump = subprocess.run([OBJDUMP, "-p", path], capture_output=True, text=True, check=True).stdout
    h.check(re.search(r"^Magic\s+020b\s+\(PE32\+\)", dump, re.M),
            f"{label}: not a 64-bit (PE32+) program")
    h.check(re.search(r"^Subsystem\s+00000003\s+\(Windows CUI\)", dump, re.M),
            f"{label}: not a console program")
    dlls = re.findall(r"^\s*DLL Name: (\S+)", dump, re.M)
    h.check(dlls, f"{label}: objdump shows no imported DLL at all")
    foreign = [d for d in dlls if d.lower() not in WINDOWS_DLLS]
    h.check(not foreign, f"{label}: needs DLLs that Windows does not have: {foreign}")
    h.check({"opengl32.dll", "glu32.dll"} <= {d.lower() for d in dlls},
            f"{label}: OpenGL and GLU are not taken from Windows: {dlls}")
    print(f"{label}: {', '.join(dlls)}")


def main(args):
    for program in PROGRAMS:
        check_program(h.program_path(args.build_dir, program + ".exe"), program + ".exe")

    version = os.environ.get("KOLVANTA_VERSION", "")
    zips = sorted(f for f in os.listdir(args.build_dir) if re.fullmatch(
        rf"kolvanta-{re.escape(version) if version else '[0-9.]+'}-windows-x64\.zip", f))
    h.check(len(zips) == 1, f"expected one kolvanta-{version or '<version>'}-windows-x64.zip in "
                            f"{args.build_dir}, found {zips}")
    folder = zips[0][:-len(".zip")]
    with zipfile.ZipFile(os.path.join(args.build_dir, zips[0])) as z:
        files = sorted(n for n in z.namelist() if not n.endswith("/"))
        wanted = sorted(f"{folder}/{n}" for n in ("README.txt", "LICENSE.txt", "kolvanta.exe",
                                                  "kolvanta-fs.exe"))
        h.check(files == wanted, f"{zips[0]} holds {files}, expected {wanted}")
        readme = z.read(f"{folder}/README.txt").decode("ascii")
        h.check(readme.count("\n") > 10 and readme.count("\r\n") == readme.count("\n"),
                "README.txt in the zip does not have CR LF line ends throughout")
        licence = z.read(f"{folder}/LICENSE.txt").decode("ascii")
        with open(os.path.join(HERE, "..", "..", "LICENSE"), encoding="ascii") as f:
            h.check(licence == f.read().replace("\n", "\r\n"),
                    "LICENSE.txt in the zip is not the project's LICENSE with CR LF line ends")
        for needed in ("kolvanta.exe", "kolvanta-fs.exe", "Escape", "Nema preseka!"):
            h.check(needed in readme, f"README.txt in the zip does not mention {needed!r}")
        with tempfile.TemporaryDirectory() as tmp:
            for program in PROGRAMS:
                path = z.extract(f"{folder}/{program}.exe", tmp)
                check_program(path, f"{zips[0]}: {program}.exe")


if __name__ == "__main__":
    h.run_test(main, __doc__)
