"""scripts/run on a fresh copy of the source tree builds the program and its help page, and
nothing else, before it starts the program (here: says that there is no display)."""
import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def main():
    work = tempfile.mkdtemp(prefix="sleevit-run-")
    try:
        tree = os.path.join(work, "sleevit")
        # Without the checkout's own build folders and history.
        shutil.copytree(SOURCE, tree, symlinks=True,
                        ignore=lambda folder, names: [n for n in names if folder == SOURCE and (
                            n == ".git" or n.startswith("build"))])
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        result = subprocess.run([os.path.join(tree, "scripts", "run")], env=env,
                                capture_output=True, text=True, timeout=1500)
        build = os.path.join(tree, "build")
        failures = []
        if result.returncode != 1 or "no display" not in result.stdout:
            failures.append(f"scripts/run ended with {result.returncode}:\n{result.stdout}"
                            f"{result.stderr}")
        for made in ("bin/sleevit", "bin/help-en.htm"):
            if not os.path.isfile(os.path.join(build, made)):
                failures.append(f"{made} was not built")
        built_tests = [name for name in os.listdir(os.path.join(build, "tests"))
                       if name.startswith("tst_")] if os.path.isdir(os.path.join(build, "tests")) else []
        if built_tests:
            failures.append(f"tests were built too: {sorted(built_tests)}")
        if failures:
            print("FAIL: " + "\n".join(failures), file=sys.stderr)
            sys.exit(1)
        print("PASS")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
