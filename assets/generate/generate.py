# Writes every picture and sound of the game into OUTDIR (default: the assets folder beside this
# script), and with --sheet PATH also the contact sheet. Same sources, same bytes, on every run.
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from glimart import catalogue, sheet  # noqa: E402


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Generate Glim's artwork and sounds.")
    parser.add_argument("outdir", nargs="?", default=os.path.dirname(here))
    parser.add_argument("--sheet", help="also write the contact sheet PNG here")
    args = parser.parse_args()
    files = catalogue.all_files()
    for rel, data in sorted(files.items()):
        path = os.path.join(args.outdir, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if args.sheet:
        with open(args.sheet, "wb") as f:
            f.write(sheet.contact_sheet(files))


if __name__ == "__main__":
    main()
