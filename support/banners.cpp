// Stub: filled in shortly.
#include "support/banners.h"
std::string version_text() { return "Beta Version #0.10.1"; }
void show_title() {}
void show_block_banner() {}
void show_warranty() {}
