#!/bin/sh
# Remakes the sample disks. Needs the Debian packages zip, arj, arc, jlha-utils and netpbm.
set -eu
cd "$(dirname "$0")"
examples=$PWD
rm -rf utilities pictures backup
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TZ=UTC

# text FILE LINE...
text() {
    file=$1
    shift
    mkdir -p "$(dirname "$file")"
    printf '%s\r\n' "$@" >"$file"
    touch -d '1994-10-10 12:30:00' "$file"
}

label() {
    printf '%s\n%s\n' "$2" "$3" >"$1/.morvalis-label"
}

text utilities/README.TXT 'A sample disk of small tools and their manuals.'
text utilities/AUTOEXEC.BAT '@ECHO OFF' 'PATH A:\TOOLS'
text utilities/DOCS/MANUAL.DOC 'Chapter 1' 'Insert the disk.'
text 'utilities/DOCS/release notes.txt' 'A long name, to show its 8.3 alias.'
text utilities/DESCRIPT.ION 'README.TXT What is on this disk' 'DOCS Manuals and notes' \
    'TOOLS One archive of each kind'
label utilities UTILITIES '1994-10-10 09:00:00'
mkdir utilities/TOOLS

cd "$work"
text EDIT.DOC 'How to use the editor.'
text EDIT.CFG 'TABS=8'
text KEYS/DEFAULT.KEY 'F1=HELP'
text CALC.DOC 'How to use the calculator.'
text CLOCK.DOC 'How to use the clock.'
text MODEM.DOC 'How to dial.'
text README.TXT 'Unpack all files into one directory.'
tools=$examples/utilities/TOOLS
zip -qrX "$tools/EDITOR.ZIP" EDIT.DOC EDIT.CFG KEYS README.TXT
echo 'A small text editor' | zip -qz "$tools/EDITOR.ZIP"
arj a -y "$tools/CALC.ARJ" CALC.DOC README.TXT >/dev/null
jlha aq "$tools/CLOCK.LZH" CLOCK.DOC README.TXT
arc a modem.arc MODEM.DOC README.TXT >/dev/null
mv modem.arc "$tools/MODEM.ARC"
cd "$examples"

text pictures/README.TXT 'A sample disk of pictures.'
text pictures/DESCRIPT.ION 'README.TXT What is on this disk' 'PHOTOS Scanned in 1994'
label pictures PICTURES '1994-10-11 14:00:00'
mkdir pictures/PHOTOS pictures/CLIPART
pgmramp -lr 64 48 | pgmtoppm blue-white | pnmtojpeg >pictures/PHOTOS/SKY.JPG
ppmmake red 32 32 | pamtogif -quiet >pictures/CLIPART/SQUARE.GIF
pbmmake -g 40 20 | ppmtobmp -quiet >pictures/CLIPART/STRIPES.BMP
ppmpat -quiet -gingham2 -color red,blue 60 30 | pnmquant -quiet 16 | ppmtopcx -quiet >pictures/CLIPART/CHECKS.PCX
pgmramp -tb 48 64 | pamtotiff -quiet >pictures/PHOTOS/SCAN.TIF

# This one has no label.
mkdir -p backup/TOOLS
cp -p utilities/README.TXT backup/
cp -p utilities/TOOLS/EDITOR.ZIP backup/TOOLS/
