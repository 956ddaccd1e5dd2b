// The texts that identify the system: the version text, the two-line title
// banner, the block-letter banner with its short notice, and the warranty
// page. All go through the output channels, so they reach the copy file too.
#include "support/banners.h"

#include "platform/console.h"
#include "support/output.h"
#include "support/settings.h"

namespace {

// Each string is one screen row, and the letters only line up in a fixed-width font. The leading
// spaces are part of the picture, so a change to one row must keep the columns of the others.
const char* const block_lines[] = {
    "        888    d8P     d8888b    888     888      d8b",
    "        888   d8P     d88PY88b   888     888     d888b",
    "        888  d8P     d88P  Y88b  Y88b   d88P    d88P88b",
    "        888d88P      888    888   Y88b d88P    d88P Y88b",
    "        8888888b     888    888    Y88b88P    d88P   Y88b",
    "        888  Y88b    Y88b  d88P     Y888P     88888888888",
    "        888   Y88b    Y88bd88P       Y8P      888     888",
    "        888    Y88b    Y8888P         Y       888     888",
};

// The quoted word has to stay in step with the INFO entry of command_table. Lower case works at
// the prompt because command_lookup upper-cases a word before comparing it.
const char* const notice_lines[] = {
    "KOVA is free software under the MIT licence and comes with ABSOLUTELY NO",
    "WARRANTY, to the extent permitted by law.",
    "Type \"info\" at the prompt for the details.",
};

// Paragraphs of the warranty page, separated by empty lines.
const char* const warranty_first[] = {
    "KOVA is provided \"as is\", without warranty of any kind, express or",
    "implied. This includes, but is not limited to, the warranties of",
    "merchantability, of fitness for a particular purpose and of",
    "non-infringement. The whole risk as to the quality and performance of",
    "the program is with you: should it prove defective, you bear the cost",
    "of all necessary servicing, repair or correction. Nothing in the",
    "program, its help pages or its documentation promises that it will",
    "meet your requirements, that it will run without interruption or",
    "error, or that its results will be correct.",
};

const char* const warranty_second[] = {
    "In no event shall the authors or copyright holders be liable for any",
    "claim, damages or other liability, whether in an action of contract,",
    "tort or otherwise, arising from, out of or in connection with the",
    "program or the use or other dealings in it. You may use, copy, modify,",
    "merge, publish, distribute, sublicense and sell copies of KOVA, free of",
    "charge, and allow others to do so, on one condition: the copyright",
    "notice and the permission notice of the licence are included in all",
    "copies or substantial portions of the program, exactly as the licence",
    "itself sets out.",
};

// Names the licence file literally, so renaming LICENSE means changing this text too.
const char* const warranty_third[] = {
    "The full text of the MIT licence is in the file LICENSE that comes",
    "with the source code of KOVA. If your copy lacks it, the licence text",
    "can be obtained from wherever you obtained the source code.",
};

// Taking the array by reference lets N be deduced, so the loop needs no separate count or end
// marker: warranty_third gives N = 3, hence three text lines and one empty one. A plain pointer
// parameter would lose the length.
template <std::size_t N>
void paragraph(const char* const (&lines)[N]) {
  for (const char* line : lines) out_writeln(line);
  // Also sets the last paragraph apart from the key prompt in show_warranty.
  out_newline();
}

}  // namespace

// The comment in banners.h quotes this text, so change both together.
std::string version_text() {
  return "Beta Version #0.10.1";
}

void show_title() {
  out_colour(14);
  out_writeln("KOVA - An Extensible Relational Algebra Processor. " + version_text());
  // out_write leaves the line open, so the three pieces share one row while the colour changes
  // between them; the out_writeln below ends it.
  out_write("MIT-licensed free software by ");
  out_colour(2);
  out_write("the KOVA developers");
  out_colour(14);
  out_writeln(", (c) 2026 - 22nd May 1996.");
  // Goes back to 7, the colour show_and_report in errors.cpp also leaves set; otherwise later
  // output would stay in 14.
  out_colour(7);
}

void show_block_banner() {
  for (const char* line : block_lines) out_writeln(line);
  out_newline();
  for (const char* line : notice_lines) out_writeln(line);
}

void show_warranty() {
  // Parentheses matter here: they ask for 27 spaces, while braces would build a string of two
  // characters.
  out_writeln(std::string(27, ' ') + "NO WARRANTY");
  out_newline();
  paragraph(warranty_first);
  paragraph(warranty_second);
  paragraph(warranty_third);
  out_writeln("Press any key to continue.");
  // Holds the caller until the wait ends, so the prompt has to be written first.
  console_wait_key();
  out_newline();
}
